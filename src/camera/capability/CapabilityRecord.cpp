/*
 * Maps each list kind to the matching option-list member of the record.
 */
#include "camera/capability/CapabilityRecord.h"

const std::vector<CItemCapability>* CCapabilityRecord::List(int32_t iKind) const
{
    // Reuses the non-const switch; the pointer is handed back as const, so no member is written.
    return const_cast<CCapabilityRecord*>(this)->List(iKind);
}

std::vector<CItemCapability>* CCapabilityRecord::List(int32_t iKind)
{
    switch (iKind) {
    case CAP_KIND_VIDEO_ENCODE: return &m_vecEncode;
    case CAP_KIND_H264_PROFILE: return &m_vecProfile;
    case CAP_KIND_RATE_CONTROL: return &m_vecRateCtrl;
    case CAP_KIND_SOUND_TYPE: return &m_vecSoundType;
    case CAP_KIND_AUDIO_ENCODE: return &m_vecAudioEncode;
    case CAP_KIND_SAMPLE_RATE: return &m_vecSampleRate;
    case CAP_KIND_BITRATE: return &m_vecBitrate;
    case CAP_KIND_AUDIO_INPUT: return &m_vecAudioInput;
    // Kind 0 and unknown kinds give null.
    default: return nullptr;
    }
}
