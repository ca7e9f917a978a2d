#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "model/ModelCatalog.h"
#include "wire/RecordsConfig.h"
#include "wire/RecordsMedia.h"

// What each encoder stream of a model can do. The capability document is written from these lists
// and stream settings are checked against them, so the camera never offers what it refuses.
namespace camsim {

struct COption {
    int32_t iValue;
    const char* pszEnglish;
    const char* pszChinese;  // UTF-8
};

struct CChannelCaps {
    const char* pszEnglishName;
    const char* pszChineseName;
    std::vector<COption> vecResolutions;
    std::vector<COption> vecFrameRates;
    std::vector<COption> vecVideoSources;  // only the main stream has a choice
    int32_t iMaxBitrate;                   // kbit/s
    int32_t iMinBitrate;
};

struct CEncoderCaps {
    std::vector<CChannelCaps> vecChannels;
    std::vector<COption> vecCodings;
    std::vector<COption> vecProfiles;
    std::vector<COption> vecRateTypes;
    std::vector<COption> vecAudioInputs;
    std::vector<COption> vecSoundTypes;
    std::vector<COption> vecAudioEncodings;
    std::vector<COption> vecAudioBitrates;
    std::vector<COption> vecSampleRates;
};

const CEncoderCaps& EncoderCaps(const CModelInfo& model);

// Picture size of a resolution value; false for a value that is none.
bool ResolutionSize(int32_t iValue, int& iWidth, int& iHeight);
// Frames per second of a frame-rate code (0 "full" = 25); 0 for an unknown code.
int FrameRateFps(int32_t iCode);

bool HasOption(const std::vector<COption>& vec, int32_t iValue);

// Default settings of stream iStream of the model (a valid entry of every list).
StreamSettings DefaultStream(const CModelInfo& model, int iStream);
AudioSettings DefaultAudio();

// A write of stream settings as the camera applies it: enumerated values must be offered (else
// false and nothing changes), bit rate and key interval are clamped into range, coding type 0 reads
// as H.264. The applied record is what the camera answers.
bool ApplyStreamWrite(const CModelInfo& model, const StreamSettings& in, StreamSettings& applied);
// Audio writes must hold offered values and a volume 0..100.
bool CheckAudioWrite(const CModelInfo& model, const AudioSettings& in);

}  // namespace camsim
