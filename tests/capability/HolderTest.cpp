// The request buffer and the holder a main-stream session keeps: fetch until one document reads
// completely, then never again; records replaced by later reads stay valid for whoever holds them.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CapDocs.h"
#include "LogTail.h"
#include "camera/capability/CapabilityHolder.h"
#include "camera/capability/CapabilityParser.h"
#include "camera/capability/CapabilityRequest.h"

namespace {

using namespace capability;
using CRecordPtr = std::shared_ptr<const CCapabilityRecord>;

TEST(CapabilityRequest, BufferLayout)
{
    struct CCase {
        int iLanguageSetting;
        unsigned char ucFlag;
    };
    for (const CCase c : {CCase{1, 0}, CCase{2, 1}, CCase{0, 1}, CCase{7, 1}}) {
        CCapabilityRequest req(c.iLanguageSetting);
        ASSERT_TRUE(req.IsValid());
        ASSERT_EQ(req.Size(), 262156);
        EXPECT_EQ(req.TextSize(), 262144u);
        EXPECT_EQ(req.Text(), req.Data() + 12);
        const auto* p = reinterpret_cast<const unsigned char*>(req.Data());
        EXPECT_EQ(p[0], c.ucFlag) << c.iLanguageSetting;
        size_t nNonZero = 0;
        for (size_t i = 1; i < CCapabilityRequest::kSize; ++i) {
            nNonZero += p[i] != 0 ? 1 : 0;
        }
        EXPECT_EQ(nNonZero, 0u);
    }
    EXPECT_EQ(CCapabilityRequest::LanguageFlag(1), 0);
    EXPECT_EQ(CCapabilityRequest::LanguageFlag(2), 1);
}

// A camera whose answers the test scripts: each fetch takes the next document ("" = the call fails).
class CScriptedCamera {
public:
    explicit CScriptedCamera(std::vector<std::string> vecDocs) : m_vecDocs(std::move(vecDocs)) {}

    CCapabilityHolder::FetchFn Fetch()
    {
        return [this](char* pBuffer, int nSize) {
            EXPECT_EQ(nSize, static_cast<int>(CCapabilityRequest::kSize));
            std::memcpy(&m_iLastFlag, pBuffer, sizeof(m_iLastFlag));
            const size_t n = m_nFetches++;
            const std::string& str = m_vecDocs[n < m_vecDocs.size() ? n : m_vecDocs.size() - 1];
            if (str.empty()) {
                return -4;
            }
            std::memcpy(pBuffer + CCapabilityRequest::kHeadSize, str.c_str(), str.size() + 1);
            return 1;
        };
    }

    std::vector<std::string> m_vecDocs;
    std::atomic<size_t> m_nFetches{0};
    int32_t m_iLastFlag = -1;
};

std::string DocWithChannelNum(const char* pszNum)
{
    capdocs::CDoc doc;
    doc.strChannelNum = std::string("<ChannelNum>") + pszNum + "</ChannelNum>";
    return doc.Build();
}

TEST(CapabilityHolder, ReadsUntilOneDocumentIsCompleteThenNeverAgain)
{
    const std::string strGood = capdocs::CDoc{}.Build();
    CScriptedCamera cam({"", "<Capability><Broken>", DocWithChannelNum("0"), strGood, DocWithChannelNum("11")});
    CCapabilityHolder holder;

    // The call fails: nothing read, nothing held.
    const CLogTail log;
    EXPECT_EQ(holder.Parse(1, cam.Fetch()), CAP_PARSE_FETCH);
    EXPECT_TRUE(log.Contains("CameraSession::_parse_capability err  1 ")) << log.Text();
    EXPECT_EQ(cam.m_iLastFlag, 0);
    EXPECT_EQ(holder.Record(), nullptr);
    // Not a document: still nothing held.
    CRecordPtr pRec;
    EXPECT_EQ(holder.Get(pRec, 2, cam.Fetch()), 0);
    EXPECT_EQ(cam.m_iLastFlag, 1);
    EXPECT_EQ(pRec, nullptr);
    // An incomplete document: its record is given out, and Get says it is not complete.
    EXPECT_EQ(holder.Get(pRec, 1, cam.Fetch()), 0);
    ASSERT_NE(pRec, nullptr);
    EXPECT_EQ(pRec->m_iChannelNum, 0);
    EXPECT_EQ(pRec->m_vecEncode.size(), 2u);
    EXPECT_FALSE(holder.IsParsed());
    const CRecordPtr pIncomplete = pRec;

    // A complete document makes a new record; the earlier one stays valid for its holder.
    EXPECT_EQ(holder.Parse(1, cam.Fetch()), CAP_PARSE_OK);
    EXPECT_TRUE(holder.IsParsed());
    const CRecordPtr pComplete = holder.Record();
    ASSERT_NE(pComplete, nullptr);
    EXPECT_NE(pComplete, pIncomplete);
    EXPECT_EQ(pComplete->m_iChannelNum, 2);
    EXPECT_EQ(pIncomplete->m_vecEncode[1].m_strName, "H265");
    EXPECT_EQ(cam.m_nFetches, 4u);

    // From now on nothing is fetched: logins and Get reuse the same record.
    EXPECT_EQ(holder.Parse(1, cam.Fetch()), CAP_PARSE_OK);
    EXPECT_EQ(holder.Get(pRec, 1, cam.Fetch()), 1);
    EXPECT_EQ(pRec, pComplete);
    EXPECT_EQ(cam.m_nFetches, 4u);
}

TEST(CapabilityHolder, FailedFetchKeepsTheRecordHeld)
{
    CScriptedCamera cam({DocWithChannelNum("0"), ""});
    CCapabilityHolder holder;
    EXPECT_EQ(holder.Parse(1, cam.Fetch()), CAP_PARSE_CHANNEL_NUM);
    const CRecordPtr pFirst = holder.Record();
    ASSERT_NE(pFirst, nullptr);
    CRecordPtr pRec;
    EXPECT_EQ(holder.Get(pRec, 1, cam.Fetch()), 0);
    EXPECT_EQ(pRec, pFirst);
    EXPECT_EQ(holder.Parse(1, CCapabilityHolder::FetchFn{}), CAP_PARSE_FETCH);  // no camera to ask
    EXPECT_EQ(holder.Record(), pFirst);
}

TEST(CapabilityHolder, FetchThatThrowsIsAFailedFetch)
{
    CCapabilityHolder holder;
    EXPECT_EQ(holder.Parse(1, [](char*, int) -> int { throw std::runtime_error("gone"); }), CAP_PARSE_FETCH);
    EXPECT_EQ(holder.Record(), nullptr);
}

// Several threads ask at once while the camera first sends incomplete documents: every reader gets a
// record it can read to the end, and after the first complete read nothing is fetched again.
TEST(CapabilityHolder, ConcurrentReadersWhileRecordsAreReplaced)
{
    std::vector<std::string> vecDocs(20, DocWithChannelNum("0"));
    vecDocs.push_back(capdocs::CDoc{}.Build());
    CScriptedCamera cam(vecDocs);
    CCapabilityHolder holder;
    const CCapabilityHolder::FetchFn fnFetch = cam.Fetch();
    std::atomic<int> iComplete{0};
    std::vector<std::thread> vecThreads;
    for (int t = 0; t < 4; ++t) {
        vecThreads.emplace_back([&]() {
            for (int i = 0; i < 50; ++i) {
                CRecordPtr pRec;
                if (holder.Get(pRec, 1, fnFetch) == 1) {
                    ++iComplete;
                    EXPECT_EQ(pRec->m_vecChannel.size(), 2u);
                }
                if (pRec) {
                    size_t nNames = 0;
                    for (const CItemCapability& e : pRec->m_vecEncode) {
                        nNames += e.m_strName.size();
                    }
                    EXPECT_EQ(nNames, 8u);  // "H264" + "H265"
                }
            }
        });
    }
    for (std::thread& t : vecThreads) {
        t.join();
    }
    EXPECT_EQ(cam.m_nFetches, 21u);
    EXPECT_EQ(iComplete, 4 * 50 - 20);
}

}  // namespace
