// The virtual camera's capability documents, for every model, both languages and every variant it
// can be told to send, read through the request buffer as the camera library fills it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "camera/capability/CapabilityHolder.h"
#include "camera/capability/CapabilityParser.h"
#include "camera/capability/CapabilityRequest.h"
#include "model/Capability.h"
#include "model/ModelCatalog.h"
#include "model/StreamCaps.h"

namespace {

using namespace capability;
using camsim::ECapVariant;
using CRecordPtr = std::shared_ptr<const CCapabilityRecord>;

// What the library does with the camera's answer: the document goes into the text area behind the
// head, NUL-terminated; the language flag in the head picks the names.
int FillLikeTheLibrary(const camsim::CModelInfo& model, ECapVariant eVariant, char* pBuffer, int nSize)
{
    // The head's first four bytes are read as the language flag with memcpy, so the buffer needs
    // no particular alignment; any nonzero value passes true as BuildCapability's second argument.
    int32_t iFlag = 0;
    std::memcpy(&iFlag, pBuffer, sizeof(iFlag));
    const std::string strXml = camsim::BuildCapability(model, iFlag != 0, eVariant);
    // An empty document is answered before anything is copied, so the text area keeps whatever the
    // holder put there.
    if (strXml.empty()) {
        return -10;  // the camera refused
    }
    // The document and its terminating NUL must fit in the bytes after the head: a 99-character
    // document needs 100 bytes there, so it is refused when nSize - kHeadSize is 99 and accepted
    // when it is 100.
    if (strXml.size() + 1 > static_cast<size_t>(nSize) - CCapabilityRequest::kHeadSize) {
        return -1;
    }
    // Copying size() + 1 bytes carries the NUL from c_str() along with the text.
    std::memcpy(pBuffer + CCapabilityRequest::kHeadSize, strXml.c_str(), strXml.size() + 1);
    return 1;
}

// Runs one parse on a fresh holder, with the lambda in the library's place; pRec is taken after
// Parse whatever it returns, so on a failed parse it shows what the holder kept.
int ParseSim(const camsim::CModelInfo& model, int iLanguageSetting, ECapVariant eVariant, CRecordPtr& pRec)
{
    CCapabilityHolder holder;
    const int iRet = holder.Parse(iLanguageSetting, [&](char* pBuffer, int nSize) {
        return FillLikeTheLibrary(model, eVariant, pBuffer, nSize);
    });
    pRec = holder.Record();
    return iRet;
}

// Flattens a list to its values in order, so a parsed list and the catalog's options compare with
// one EXPECT_EQ; order, length and duplicates all count.
std::vector<int32_t> Values(const std::vector<CItemCapability>& vec)
{
    std::vector<int32_t> out;
    for (const CItemCapability& e : vec) {
        out.push_back(e.m_iValue);
    }
    return out;
}

std::vector<int32_t> Values(const std::vector<camsim::COption>& vec)
{
    std::vector<int32_t> out;
    for (const camsim::COption& o : vec) {
        out.push_back(o.iValue);
    }
    return out;
}

// For the per-channel lists, whose entry type is not CItemCapability but also has m_iValue.
template <class TEntry>
std::vector<int32_t> EntryValues(const std::vector<TEntry>& vec)
{
    std::vector<int32_t> out;
    for (const TEntry& e : vec) {
        out.push_back(e.m_iValue);
    }
    return out;
}

TEST(CapabilitySimDocument, EveryModelInBothLanguagesReadsCompletely)
{
    // Setting 1 means English and 2 Chinese, which is what bChinese mirrors; every model in the
    // catalog is read in both.
    for (const camsim::CModelInfo& model : camsim::ModelCatalog()) {
        for (int iLanguage : {1, 2}) {
            SCOPED_TRACE(std::string(model.pszKey) + (iLanguage == 1 ? " English" : " Chinese"));
            const bool bChinese = iLanguage != 1;
            CRecordPtr pRec;
            // A failed ASSERT leaves the whole test function, so the models after it are not
            // checked.
            ASSERT_EQ(ParseSim(model, iLanguage, ECapVariant::kNormal, pRec), CAP_PARSE_OK);
            ASSERT_NE(pRec, nullptr);
            const camsim::CEncoderCaps& caps = camsim::EncoderCaps(model);
            EXPECT_EQ(pRec->m_iRtmpNumber, model.iRtmpTargets);
            EXPECT_EQ(Values(pRec->m_vecEncode), Values(caps.vecCodings));
            EXPECT_EQ(Values(pRec->m_vecProfile), Values(caps.vecProfiles));
            EXPECT_EQ(Values(pRec->m_vecRateCtrl), Values(caps.vecRateTypes));
            EXPECT_EQ(Values(pRec->m_vecAudioInput), Values(caps.vecAudioInputs));
            EXPECT_EQ(Values(pRec->m_vecSoundType), Values(caps.vecSoundTypes));
            EXPECT_EQ(Values(pRec->m_vecAudioEncode), Values(caps.vecAudioEncodings));
            EXPECT_EQ(Values(pRec->m_vecBitrate), Values(caps.vecAudioBitrates));
            EXPECT_EQ(Values(pRec->m_vecSampleRate), Values(caps.vecSampleRates));
            // The sizes are asserted before the loop so m_vecRateCtrl[i] stays in range.
            ASSERT_EQ(pRec->m_vecRateCtrl.size(), caps.vecRateTypes.size());
            for (size_t i = 0; i < caps.vecRateTypes.size(); ++i) {
                const camsim::COption& o = caps.vecRateTypes[i];
                EXPECT_EQ(pRec->m_vecRateCtrl[i].m_strName, bChinese ? o.pszChinese : o.pszEnglish);
            }
            ASSERT_EQ(pRec->m_iChannelNum, static_cast<int32_t>(caps.vecChannels.size()));
            for (size_t i = 0; i < caps.vecChannels.size(); ++i) {
                const camsim::CChannelCaps& want = caps.vecChannels[i];
                const CChannelCapability& ch = pRec->m_vecChannel[i];
                // Channels are expected with indices 0, 1, 2, … in catalog order.
                EXPECT_EQ(ch.m_iIndex, static_cast<int32_t>(i));
                EXPECT_EQ(ch.m_strName, bChinese ? want.pszChineseName : want.pszEnglishName);
                EXPECT_EQ(EntryValues(ch.m_vecResolution), Values(want.vecResolutions));
                EXPECT_EQ(EntryValues(ch.m_vecFrameRate), Values(want.vecFrameRates));
                EXPECT_EQ(EntryValues(ch.m_vecVideoSource), Values(want.vecVideoSources));
                ASSERT_FALSE(ch.m_vecResolution.empty());
                // The first resolution name is compared with the English text even for setting 2,
                // so resolution names are expected in English in both languages.
                EXPECT_EQ(ch.m_vecResolution[0].m_strName, want.vecResolutions[0].pszEnglish);
            }
        }
    }
}

TEST(CapabilitySimDocument, EveryVariant)
{
    const camsim::CModelInfo* pModel = camsim::FindModel("QRA");
    ASSERT_NE(pModel, nullptr);
    struct CCase {
        ECapVariant eVariant;
        int iResult;
    };
    // Each variant maps to the result Parse should give; several malformed variants still give
    // CAP_PARSE_OK because the holder fills defaults or leaves fields out.
    const CCase aCases[] = {
        {ECapVariant::kNormal, CAP_PARSE_OK},          {ECapVariant::kNone, CAP_PARSE_FETCH},
        {ECapVariant::kMalformed, CAP_PARSE_TEXT},     {ECapVariant::kNoVideoEncoder, CAP_PARSE_VIDEO},
        {ECapVariant::kChannelNum0, CAP_PARSE_CHANNEL_NUM}, {ECapVariant::kChannelNum11, CAP_PARSE_CHANNEL_NUM},
        {ECapVariant::kItemNumMore, CAP_PARSE_VIDEO},  {ECapVariant::kItemNumFewer, CAP_PARSE_OK},
        {ECapVariant::kNoRtmp, CAP_PARSE_OK},          {ECapVariant::kRtmp2, CAP_PARSE_OK},
        {ECapVariant::kNoFrameRate, CAP_PARSE_OK},     {ECapVariant::kSixChannels, CAP_PARSE_OK},
    };
    for (const CCase& c : aCases) {
        SCOPED_TRACE(camsim::CapVariantName(c.eVariant));
        CRecordPtr pRec;
        EXPECT_EQ(ParseSim(*pModel, 2, c.eVariant, pRec), c.iResult);
        // Only the fetch and text failures leave no record; every other outcome, a failure
        // included, leaves a partial record that the switch below checks.
        EXPECT_EQ(pRec == nullptr, c.iResult == CAP_PARSE_FETCH || c.iResult == CAP_PARSE_TEXT);
        if (!pRec) {
            continue;
        }
        switch (c.eVariant) {
        case ECapVariant::kNoVideoEncoder:
            EXPECT_FALSE(pRec->m_vecAudioInput.empty());  // the audio part was read
            EXPECT_EQ(pRec->m_iChannelNum, 0);
            break;
        case ECapVariant::kItemNumMore:
            EXPECT_EQ(pRec->m_vecEncode.size(), 1u);  // the entry before the extra Item stays
            break;
        case ECapVariant::kItemNumFewer:
            ASSERT_FALSE(pRec->m_vecProfile.empty());
            // The profile entry the shortened list did not fill keeps index -1 and kind 0.
            EXPECT_EQ(pRec->m_vecProfile.back().m_iIndex, -1);
            EXPECT_EQ(pRec->m_vecProfile.back().m_iKind, 0);
            break;
        // With no RTMP part in the document the count stays at -1, not 0.
        case ECapVariant::kNoRtmp: EXPECT_EQ(pRec->m_iRtmpNumber, -1); break;
        case ECapVariant::kRtmp2: EXPECT_EQ(pRec->m_iRtmpNumber, 2); break;
        case ECapVariant::kNoFrameRate:
            for (const CChannelCapability& ch : pRec->m_vecChannel) {
                EXPECT_TRUE(ch.m_vecFrameRate.empty());
                EXPECT_FALSE(ch.m_vecResolution.empty());
            }
            break;
        case ECapVariant::kSixChannels:
            ASSERT_EQ(pRec->m_iChannelNum, 6);
            for (int i = 0; i < 6; ++i) {
                EXPECT_EQ(pRec->m_vecChannel[static_cast<size_t>(i)].m_iIndex, i);
            }
            break;
        default: break;
        }
    }
}

}  // namespace
