#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What a camera's encoders can do, as read from its capability document: the option lists the
// stream and audio settings page offers, one record per encoder channel (stream) and the number of
// RTMP publish targets. A record is built once by the parser and never changed afterwards; it is
// handed out as std::shared_ptr<const CCapabilityRecord>, so readers need no lock and a record stays
// valid for as long as anybody holds it.
//
// Texts are UTF-8 (the system code page). Item names and channel names are cut to
// kCapMaxItemName bytes at a character boundary; resolution names to kCapMaxResolutionName bytes.

// List kinds of CItemCapability.
enum ECapabilityKind : int32_t {
    CAP_KIND_NONE = 0,            // an entry no Item filled, and every video-source entry
    CAP_KIND_VIDEO_ENCODE = 3,    // VideoEncoder/EncTypeSupported
    CAP_KIND_H264_PROFILE = 5,    // VideoEncoder/H264ProfileSupported
    CAP_KIND_RATE_CONTROL = 6,    // VideoEncoder/RateControl/RateType
    CAP_KIND_SOUND_TYPE = 100,    // AudioEncoder/SoundType
    CAP_KIND_AUDIO_ENCODE = 101,  // AudioEncoder/EncTypeSupported
    CAP_KIND_SAMPLE_RATE = 102,   // AudioEncoder/SampleRateList
    CAP_KIND_BITRATE = 103,       // AudioEncoder/BitrateList
    CAP_KIND_AUDIO_INPUT = 104,   // AudioEncoder/AudioInput
};

inline constexpr int kCapMaxChannels = 10;       // ChannelNum 1..10, channel Index 0..ChannelNum-1
inline constexpr int kCapMaxListItems = 100;     // ItemNum of the video and audio lists
inline constexpr int kCapMaxResolutions = 20;
inline constexpr int kCapMaxFrameRates = 60;
inline constexpr int kCapMaxVideoSources = 6;
inline constexpr size_t kCapMaxItemName = 15;        // bytes; the camera's names fit a 16-byte field
inline constexpr size_t kCapMaxResolutionName = 63;  // bytes

// One entry of an option list. An entry that no Item filled keeps kind 0 and index -1.
struct CItemCapability {
    int32_t m_iKind = CAP_KIND_NONE;
    int32_t m_iIndex = -1;          // position in its list
    int32_t m_iValue = 0;           // Value as a decimal number; 0 when absent
    std::string m_strName;          // Name; empty when absent
    int32_t m_aiReserved[2] = {0, 0};
};

// A resolution entry of a channel; index -1 while no element filled it.
struct CResolutionCapability {
    int32_t m_iIndex = -1;
    int32_t m_iValue = 0;
    std::string m_strName;
};

// A frame-rate entry of a channel; index -1 while no element filled it.
struct CFrameRateCapability {
    std::string m_strName;
    int32_t m_iIndex = -1;
    int32_t m_iValue = 0;
};

// One encoder channel (stream). m_iIndex is -1 when no Channel element filled this record; a filled
// record sits at the position its index names.
struct CChannelCapability {
    std::vector<CResolutionCapability> m_vecResolution;  // 0..20 entries
    std::vector<CFrameRateCapability> m_vecFrameRate;    // 0..60 entries
    std::vector<CItemCapability> m_vecVideoSource;       // 0..6 entries, kind stays 0
    int32_t m_iIndex = -1;
    std::string m_strName;
};

struct CCapabilityRecord {
    int32_t m_iChannelNum = 0;                      // ChannelNum, 1..10 once read
    std::vector<CChannelCapability> m_vecChannel;   // m_iChannelNum records, by channel index
    std::vector<CItemCapability> m_vecEncode;       // video encodings (kind 3)
    std::vector<CItemCapability> m_vecRateCtrl;     // rate control types (kind 6)
    std::vector<CItemCapability> m_vecProfile;      // H.264 profiles (kind 5)
    std::vector<CItemCapability> m_vecSoundType;    // kind 100
    std::vector<CItemCapability> m_vecAudioEncode;  // kind 101
    std::vector<CItemCapability> m_vecSampleRate;   // kind 102
    std::vector<CItemCapability> m_vecBitrate;      // kind 103
    std::vector<CItemCapability> m_vecAudioInput;   // kind 104
    int32_t m_iRtmpNumber = -1;                     // RTMP publish targets; -1 when the document has none

    // The option list of a kind, or null for a kind that is none of the above.
    const std::vector<CItemCapability>* List(int32_t iKind) const;
    std::vector<CItemCapability>* List(int32_t iKind);
};
