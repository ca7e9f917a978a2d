// The capability document of the main session: read after login until one read succeeds, then kept
// for the session's life (a record handed out survives re-logins).
#include "../capability/CapDocs.h"
#include "SessionFixture.h"

#include <vector>

namespace {

class SessionCapabilityTest : public SessionFixture {
protected:
    void SetDocument(const std::string& strXml)
    {
        std::vector<unsigned char> bytes(strXml.begin(), strXml.end());
        bytes.push_back(0);
        m_lib.SetOutput("SDK_GetDeviceCapability", std::move(bytes));
    }
};

TEST_F(SessionCapabilityTest, ReadOnceAfterTheFirstGoodDocumentAndKeptAcrossReLogins)
{
    SetDocument("<Capability><VideoEncoder>");   // not a usable document
    auto pMain = MakeSession(MAIN_STREAM);
    ASSERT_EQ(pMain->LoginSdk(500), 0);
    EXPECT_EQ(m_lib.CountCalls("SDK_GetDeviceCapability"), 1);
    EXPECT_FALSE(pMain->IsCapabilityParsed());
    std::shared_ptr<const CCapabilityRecord> pRecord;
    EXPECT_EQ(pMain->getCapability(pRecord), 0) << "asks again while no read succeeded";
    EXPECT_EQ(m_lib.CountCalls("SDK_GetDeviceCapability"), 2);

    SetDocument(capdocs::CDoc().Build());
    EXPECT_EQ(pMain->getCapability(pRecord), 1);
    ASSERT_NE(pRecord, nullptr);
    const CCapabilityRecord* pHeld = pRecord.get();

    // Drop and log in again, several times: the camera is not asked again and the record stays.
    for (int i = 0; i < 3; ++i) {
        m_world.Drop(pMain->getLoginId());
        EXPECT_FALSE(pMain->IsLogined());
        ASSERT_TRUE(pMain->IsLogined());
    }
    EXPECT_EQ(m_lib.CountCalls("SDK_GetDeviceCapability"), 3);
    std::shared_ptr<const CCapabilityRecord> pAgain;
    EXPECT_EQ(pMain->getCapability(pAgain), 1);
    EXPECT_EQ(pAgain.get(), pHeld);

    // Other sessions do not read it at login.
    auto pSub = MakeSession(SUB_STREAM);
    ASSERT_EQ(pSub->LoginSdk(500), 0);
    EXPECT_EQ(m_lib.CountCalls("SDK_GetDeviceCapability"), 3);
}

}  // namespace
