#include "camera/capability/CapabilityParser.h"

#include <cstring>
#include <exception>
#include <new>

#include <tinyxml2.h>

#include "ZOVezovAza.h"
#include "camera/capability/CapabilityLists.h"
#include "camera/capability/CapabilityText.h"

// The document is read with tinyxml2, which knows no document type definitions: a DOCTYPE is kept as
// an unknown node and only the five predefined entities and character references are replaced, so
// no text grows while it is read. Its own depth limit is higher than ours; the nesting is checked
// before the tree is built, so neither the builder nor the tree's destructor recurses deeply.

namespace capability {

namespace {

using tinyxml2::XMLElement;

const char* _child_text(const XMLElement* pElement, const char* pszChild)
{
    const XMLElement* pChild = pElement->FirstChildElement(pszChild);
    return pChild != nullptr ? pChild->GetText() : nullptr;
}

bool _has_text(const char* psz)
{
    return psz != nullptr && *psz != '\0';
}

// Steps 4 to 6: RTMP targets, model name, audio lists. None of them fails the parse.
void _parse_optional(const XMLElement* pRoot, CCapabilityRecord& rec)
{
    if (const XMLElement* pRtmp = pRoot->FirstChildElement("RTMP")) {
        const char* pszNum = _child_text(pRtmp, "Num");
        if (_has_text(pszNum)) {
            int32_t iNum = 0;
            if (_to_int(pszNum, iNum)) {
                rec.m_iRtmpNumber = iNum;
                PrintLog(4, "CameraSession._parse_capability_ .  m_iRtmpNumber =%d", rec.m_iRtmpNumber);
            } else {
                PrintLog(2, "CameraSession._parse_capability_ . RTMP Num out of range {%.32s}", pszNum);
            }
        }
    }
    if (const XMLElement* pModel = pRoot->FirstChildElement("Model")) {
        const std::string strModel = _bounded_utf8(_child_text(pModel, "Name"), kCapMaxResolutionName);
        PrintLog(4, "CameraSession._parse_capability model {%s}", strModel.c_str());
    }
    if (const XMLElement* pAudio = pRoot->FirstChildElement("AudioEncoder")) {
        // A failing audio list only leaves that list as far as it got.
        _parse_capability_list(pAudio, "AudioInput", CAP_KIND_AUDIO_INPUT, rec.m_vecAudioInput);
        _parse_capability_list(pAudio, "SoundType", CAP_KIND_SOUND_TYPE, rec.m_vecSoundType);
        _parse_capability_list(pAudio, "EncTypeSupported", CAP_KIND_AUDIO_ENCODE, rec.m_vecAudioEncode);
        _parse_capability_list(pAudio, "BitrateList", CAP_KIND_BITRATE, rec.m_vecBitrate);
        _parse_capability_list(pAudio, "SampleRateList", CAP_KIND_SAMPLE_RATE, rec.m_vecSampleRate);
    }
}

// Step 7: the required video lists.
int _parse_video_lists(const XMLElement* pVideo, CCapabilityRecord& rec)
{
    int iRet = _parse_capability_list(pVideo, "EncTypeSupported", CAP_KIND_VIDEO_ENCODE, rec.m_vecEncode);
    if (iRet != CAP_LIST_OK) {
        PrintLog(1, "CameraSession._parse_capability _parse_capability_encode ret=%d", iRet);
        return CAP_PARSE_VIDEO;
    }
    iRet = _parse_capability_list(pVideo, "H264ProfileSupported", CAP_KIND_H264_PROFILE, rec.m_vecProfile);
    if (iRet != CAP_LIST_OK) {
        PrintLog(1, "CameraSession._parse_capability _parse_capability_video cs_profile=%s ret=%d",
                 "H264ProfileSupported", iRet);
        return CAP_PARSE_VIDEO;
    }
    const XMLElement* pRate = pVideo->FirstChildElement("RateControl");
    if (pRate == nullptr) {
        iRet = CAP_LIST_NO_ELEMENT;
    } else if (pRate->FirstChildElement("RateType") == nullptr) {
        iRet = CAP_LIST_NO_RATETYPE;
    } else {
        iRet = _parse_capability_list(pRate, "RateType", CAP_KIND_RATE_CONTROL, rec.m_vecRateCtrl);
    }
    if (iRet != CAP_LIST_OK) {
        PrintLog(1, "CameraSession._parse_capability _parse_capability_video cs_ratetype=%s ret=%d", "ReteType",
                 iRet);
        return CAP_PARSE_VIDEO;
    }
    return CAP_PARSE_OK;
}

// Step 9 for one channel element: false when it is rejected or one of its lists fails.
bool _parse_channel(const XMLElement* pChannel, CCapabilityRecord& rec)
{
    const char* pszIndex = _child_text(pChannel, "Index");
    if (!_has_text(pszIndex)) {
        PrintLog(1, "CameraSession._parse_capability. Channel Index no Value");
        return true;  // skipped, not a failure
    }
    int32_t iIndex = 0;
    if (!_to_int(pszIndex, iIndex) || iIndex < 0 || iIndex >= kCapMaxChannels) {
        PrintLog(1, "CameraSession._parse_capability. Channel Index invalid {%.32s}", pszIndex);
        return false;
    }
    // The channel array has ChannelNum records: an index past it names no record and is not written.
    if (iIndex >= rec.m_iChannelNum) {
        PrintLog(1, "CameraSession._parse_capability_res.  index=%d  invaid ;; max = %d ", iIndex, rec.m_iChannelNum);
        return false;
    }
    // A later element with the same index replaces the earlier one as a whole.
    CChannelCapability& ch = rec.m_vecChannel[static_cast<size_t>(iIndex)];
    ch = CChannelCapability{};
    ch.m_iIndex = iIndex;
    const char* pszName = _child_text(pChannel, "Name");
    if (_has_text(pszName)) {
        ch.m_strName = _bounded_utf8(pszName, kCapMaxItemName);
    }
    // Every list is read even when an earlier one failed.
    bool bOk = _parse_capability_res(pChannel, ch.m_vecResolution) == CAP_CHANNEL_LIST_OK;
    bOk = (_parse_capability_fps(pChannel, ch.m_vecFrameRate) == CAP_CHANNEL_LIST_OK) && bOk;
    bOk = (_parse_cap_stream_lens(pChannel, ch.m_vecVideoSource) == CAP_CHANNEL_LIST_OK) && bOk;
    return bOk;
}

// Steps 7 to 9 on a new record.
int _parse_record(const XMLElement* pRoot, CCapabilityRecord& rec)
{
    _parse_optional(pRoot, rec);

    const XMLElement* pVideo = pRoot->FirstChildElement("VideoEncoder");
    if (pVideo == nullptr) {
        PrintLog(1, "CameraSession._parse_capability VideoEncoder not found");
        return CAP_PARSE_VIDEO;
    }
    const int iRet = _parse_video_lists(pVideo, rec);
    if (iRet != CAP_PARSE_OK) {
        return iRet;
    }

    const char* pszChannelNum = _child_text(pVideo, "ChannelNum");
    int32_t iChannelNum = 0;
    if (!_has_text(pszChannelNum) || !_to_int(pszChannelNum, iChannelNum) || iChannelNum < 1 ||
        iChannelNum > kCapMaxChannels) {
        PrintLog(1, "CameraSession._parse_capability ChannelNum invalid {%.32s}",
                 pszChannelNum != nullptr ? pszChannelNum : "");
        return CAP_PARSE_CHANNEL_NUM;
    }
    rec.m_iChannelNum = iChannelNum;
    rec.m_vecChannel.resize(static_cast<size_t>(iChannelNum));
    PrintLog(4, "CameraSession._parse_capability m_video=%p %p", static_cast<const void*>(&rec),
             static_cast<const void*>(rec.m_vecChannel.data()));
    PrintLog(4, " capability ChannelNum <<< %d >>>", iChannelNum);

    const XMLElement* pFirst = pVideo->FirstChildElement("Channel");
    if (pFirst == nullptr) {
        PrintLog(1, "CameraSession._parse_capability Channel not found");
        return CAP_PARSE_CHANNEL_NUM;
    }
    // The first Channel and every element after it is a channel.
    bool bOk = true;
    for (const XMLElement* pChannel = pFirst; pChannel != nullptr; pChannel = pChannel->NextSiblingElement()) {
        bOk = _parse_channel(pChannel, rec) && bOk;
    }
    return bOk ? CAP_PARSE_OK : CAP_PARSE_CHANNEL;
}

}  // namespace

int _parse_capability(const char* pText, size_t nSize, std::shared_ptr<const CCapabilityRecord>& pRecord)
{
    PrintLog(4, "CameraSession::_parse_capability in ");
    if (pText == nullptr || nSize == 0 || nSize > kCapabilityTextSize) {
        PrintLog(1, "CameraSession::_parse_capability err  2 no text {%zu}", nSize);
        return CAP_PARSE_TEXT;
    }
    const void* pNul = std::memchr(pText, '\0', nSize);
    if (pNul == nullptr) {
        PrintLog(1, "CameraSession::_parse_capability err  2 text not terminated {%zu}", nSize);
        return CAP_PARSE_TEXT;
    }
    const auto nLength = static_cast<size_t>(static_cast<const char*>(pNul) - pText);
    const int iDepth = _nesting_depth(pText, nLength, kCapabilityMaxDepth);
    if (iDepth > kCapabilityMaxDepth) {
        PrintLog(1, "CameraSession::_parse_capability err  2 nested deeper than %d", kCapabilityMaxDepth);
        return CAP_PARSE_TEXT;
    }

    try {
        tinyxml2::XMLDocument doc;
        const tinyxml2::XMLError eXml = doc.Parse(pText, nLength);
        const XMLElement* pRoot = doc.RootElement();
        if (eXml != tinyxml2::XML_SUCCESS || pRoot == nullptr) {
            PrintLog(1, "CameraSession::_parse_capability err  2 {%s}", eXml != tinyxml2::XML_SUCCESS ? doc.ErrorStr() : "no root");
            return CAP_PARSE_TEXT;
        }

        std::shared_ptr<CCapabilityRecord> pNew;
        try {
            pNew = std::make_shared<CCapabilityRecord>();
        } catch (const std::bad_alloc&) {
            PrintLog(1, "CameraSession::_parse_capability err  3 new record");
            return CAP_PARSE_RECORD;
        }
        const int iRet = _parse_record(pRoot, *pNew);
        // The record is complete before anybody sees it.
        pRecord = std::move(pNew);
        if (iRet != CAP_PARSE_OK) {
            PrintLog(1, "CameraSession._parse_capability. return FALSE");
            return iRet;
        }
        PrintLog(3, "CameraSession._parse_capability. return TRUE");
        return CAP_PARSE_OK;
    } catch (const std::exception& e) {
        PrintLog(1, "CameraSession::_parse_capability err  3 {%s}", e.what());
        return CAP_PARSE_RECORD;
    }
}

}  // namespace capability
