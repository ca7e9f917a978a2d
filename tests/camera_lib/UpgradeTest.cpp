// Firmware image files and the upload: the file's version, refused files, the chunked transfer with
// the camera's progress reports, a second upgrade while one runs, and a transfer cut off by a reset.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "wire/Messages.h"
#include "wire/Payloads.h"
#include "wire/Text.h"

using namespace camtest;

namespace {

// Each test gets its own temporary directory and a 2500-byte image body. With a chunk size of
// 1000, that body travels as three chunks: 1000, 1000 and 500 bytes.
class CImageFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the X's in place, so the template has to be a writable array, not a
        // string literal.
        char szDir[] = "/tmp/camlib-upgrade-XXXXXX";
        ASSERT_NE(mkdtemp(szDir), nullptr);
        m_strDir = szDir;
        m_vecBody.resize(2500);
        for (size_t i = 0; i < m_vecBody.size(); ++i) {
            // Byte i holds (7i + 3) mod 256; for example, byte 0 is 3, byte 1 is 10 and byte 37 is
            // 6. Because 7 is odd, the pattern repeats only every 256 bytes, which does not line
            // up with 1000-byte chunks, so a chunk placed at the wrong offset changes the received
            // bytes.
            m_vecBody[i] = static_cast<uint8_t>(i * 7 + 3);
        }
    }
    void TearDown() override { std::filesystem::remove_all(m_strDir); }

    // An image with this head and body; nCut bytes of the body left out of the file.
    std::string Write(const char* pszName, const std::vector<uint8_t>& vecBody, size_t nCut = 0,
                      const char* pszMagic = WIRE_IMAGE_MAGIC)
    {
        // Value-initialised, so every header byte not set below is zero before encoding.
        FirmwareImageHeader head{};
        std::memcpy(head.szMagic, pszMagic, sizeof(head.szMagic));
        head.dwHeaderSize = WIRE_IMAGE_HEAD_SIZE;
        // The head always states the full body size, so with nCut above zero the file is shorter
        // than its head claims. This is the truncated-file case the tests expect to be refused.
        head.dwBodySize = static_cast<uint32_t>(vecBody.size());
        wire::WriteText(head.szVersion, "9.9.9-long-version-text");
        wire::WriteText(head.szModel, "QRA-200");
        const std::vector<uint8_t> vecHead = wire::EncodeRecord(head);
        const std::string strPath = m_strDir + "/" + pszName;
        std::ofstream file(strPath, std::ios::binary);
        file.write(reinterpret_cast<const char*>(vecHead.data()), static_cast<std::streamsize>(vecHead.size()));
        file.write(reinterpret_cast<const char*>(vecBody.data()), static_cast<std::streamsize>(vecBody.size() - nCut));
        return strPath;
    }

    std::string m_strDir;
    std::vector<uint8_t> m_vecBody;
};

// Collects the codes the library reports through the upgrade callback. The test polls Has while
// the callback appends, so both go through lock.
struct CProgress {
    std::mutex lock;
    std::vector<int> vecCodes;
    std::string strLastText;

    static void Callback(int /*lLoginID*/, int iCode, const char* pszText, void* pUser)
    {
        auto* pSelf = static_cast<CProgress*>(pUser);
        std::lock_guard<std::mutex> guard(pSelf->lock);
        pSelf->vecCodes.push_back(iCode);
        // A null text is kept as an empty string.
        pSelf->strLastText = pszText != nullptr ? pszText : "";
    }
    bool Has(int iCode)
    {
        std::lock_guard<std::mutex> guard(lock);
        for (int i : vecCodes) {
            if (i == iCode) {
                return true;
            }
        }
        return false;
    }
};

// Builds an unsolicited push frame, not a reply, that carries one progress code with every other
// field zero. The camera handler sends it to all connections.
std::vector<uint8_t> _progress_push(int32_t iCode)
{
    UpgradeProgress stProgress{};
    stProgress.iCode = iCode;
    std::vector<uint8_t> vecPayload;
    wire::EncodePayload(stProgress, vecPayload);
    std::vector<uint8_t> vecBytes;
    wire::EncodeFrame(wire::MakePushHeader(wire::MSG_UPGRADE_PROGRESS), vecPayload.data(), vecPayload.size(), vecBytes);
    return vecBytes;
}

}  // namespace

TEST_F(CImageFiles, FileVersionIsReadFromTheHeadAndBadFilesAreRefused)
{
    char szVersion[SDK_FILE_VERSION_SIZE];
    ASSERT_GT(SDK_GetFileImageVersion(Write("good.img", m_vecBody).c_str(), szVersion), 0);
    EXPECT_STREQ(szVersion, "9.9.9-long-version-text");
    // The body is 10 bytes short of dwBodySize, so reading the version fails with SDK_ERR_FILE,
    // just like a wrong magic or a missing file.
    EXPECT_EQ(SDK_GetFileImageVersion(Write("cut.img", m_vecBody, 10).c_str(), szVersion), SDK_ERR_FILE);
    EXPECT_EQ(SDK_GetFileImageVersion(Write("foreign.img", m_vecBody, 0, "NOTANIM").c_str(), szVersion), SDK_ERR_FILE);
    EXPECT_EQ(SDK_GetFileImageVersion((m_strDir + "/missing.img").c_str(), szVersion), SDK_ERR_FILE);
    EXPECT_EQ(SDK_GetFileImageVersion(nullptr, szVersion), SDK_ERR_ARGUMENT);
}

TEST_F(CImageFiles, ImageTravelsInChunksAndTheCamerasProgressArrives)
{
    CFakeCamera camera;
    std::mutex lock;
    std::vector<uint8_t> vecReceived;
    // The camera accepts the upgrade and fixes the chunk size at 1000 bytes.
    camera.SetHandler(wire::MSG_UPGRADE_START, [](const wire::CFrame&) {
        CReply r;
        wire::UpgradeAccepted accepted;
        accepted.uChunkSize = 1000;
        wire::EncodePayload(accepted, r.vecPayload);
        return r;
    });
    camera.SetHandler(wire::MSG_UPGRADE_DATA, [&](const wire::CFrame& request) {
        wire::UpgradeDataView view;
        CReply r;
        if (wire::DecodePayload(request.vecPayload.data(), request.vecPayload.size(), view) != wire::WIRE_OK) {
            r.iResult = -2;
            return r;
        }
        std::lock_guard<std::mutex> guard(lock);
        // A chunk must begin exactly where the received bytes end. A repeated, skipped or
        // reordered chunk is answered with -2 and never appended, so the final comparison would
        // fail.
        if (view.uOffset != vecReceived.size()) {
            r.iResult = -2;
            return r;
        }
        vecReceived.insert(vecReceived.end(), view.pData, view.pData + view.nSize);
        // The progress pushes go out only after the last chunk (bytes 2000 to 2499) has arrived,
        // first UPLOADED and then DONE.
        if (vecReceived.size() == m_vecBody.size()) {
            camera.SendToAll(_progress_push(WIRE_UPGRADE_UPLOADED));
            camera.SendToAll(_progress_push(WIRE_UPGRADE_DONE));
        }
        // Each answer is delayed by 50 ms, so the upgrade started on the next line is still
        // running when the second call is made.
        r.iDelayMs = 50;  // the transfer takes a while
        return r;
    });
    const int iLogin = LoginTo(camera);
    ASSERT_GT(iLogin, 0);
    CProgress progress;
    ASSERT_GT(SDK_SetUpgradeCallback(iLogin, &CProgress::Callback, &progress), 0);
    const std::string strImage = Write("good.img", m_vecBody);
    // A file one byte short is refused with SDK_ERR_FILE. It leaves no upgrade running, because
    // the next call with the good file succeeds.
    EXPECT_EQ(SDK_UpgradeImage(iLogin, Write("cut.img", m_vecBody, 1).c_str()), SDK_ERR_FILE);
    ASSERT_GT(SDK_UpgradeImage(iLogin, strImage.c_str()), 0);
    // A second upgrade on the same login while the first one runs is refused as busy.
    EXPECT_EQ(SDK_UpgradeImage(iLogin, strImage.c_str()), SDK_ERR_BUSY);
    ASSERT_TRUE(CFakeCamera::WaitFor([&] { return progress.Has(WIRE_UPGRADE_DONE); }));
    {
        std::lock_guard<std::mutex> guard(lock);
        EXPECT_EQ(vecReceived, m_vecBody);
    }
    EXPECT_TRUE(progress.Has(WIRE_UPGRADE_UPLOADED));
    EXPECT_FALSE(progress.Has(WIRE_UPGRADE_ERR_TRANSFER));
    // progress lives on this stack frame, so the callback is removed before the test returns.
    SDK_SetUpgradeCallback(iLogin, nullptr, nullptr);
    Logout(iLogin);
}

TEST_F(CImageFiles, TransferCutOffByAResetIsReportedAsATransferError)
{
    CFakeCamera camera;
    camera.SetHandler(wire::MSG_UPGRADE_START, [](const wire::CFrame&) {
        CReply r;
        wire::UpgradeAccepted accepted;
        accepted.uChunkSize = 1000;
        wire::EncodePayload(accepted, r.vecPayload);
        return r;
    });
    // The data handler runs on the fake camera's side, so the count is kept in an atomic.
    std::atomic<int> nChunks{0};
    camera.SetHandler(wire::MSG_UPGRADE_DATA, [&](const wire::CFrame&) {
        CReply r;
        // fetch_add returns the value before the increment, so the second chunk (offset 1000)
        // resets every connection and is never answered. The transfer breaks in the middle of the
        // image.
        if (nChunks.fetch_add(1) == 1) {
            camera.ResetConnections();
            r.bNoAnswer = true;
        }
        return r;
    });
    const int iLogin = LoginTo(camera);
    ASSERT_GT(iLogin, 0);
    CProgress progress;
    ASSERT_GT(SDK_SetUpgradeCallback(iLogin, &CProgress::Callback, &progress), 0);
    ASSERT_GT(SDK_UpgradeImage(iLogin, Write("good.img", m_vecBody).c_str()), 0);
    ASSERT_TRUE(CFakeCamera::WaitFor([&] { return progress.Has(WIRE_UPGRADE_ERR_TRANSFER); }));
    // After the reset, the upgrade ends with the transfer error and never reaches DONE.
    EXPECT_FALSE(progress.Has(WIRE_UPGRADE_DONE));
    Logout(iLogin);
}
