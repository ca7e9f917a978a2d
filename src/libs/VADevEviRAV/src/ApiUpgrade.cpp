// Firmware image files and the upgrade transfer.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "Calls.h"
#include "Library.h"
#include "VADevEviRAV.h"
#include "wire/Constants.h"
#include "wire/Messages.h"
#include "wire/Text.h"

using namespace vadev;

namespace {

// Time allowed for the camera to accept the upgrade start; each data chunk below gets its own,
// longer deadline.
constexpr int kStartTimeoutMs = 5000;
constexpr int kChunkTimeoutMs = 10000;
// Upper bound given to FieldText when the caller's path is read.
constexpr size_t kPathMax = 4096;

// Opens an image file and reads its head; SDK_OK, or SDK_ERR_FILE (logged).
int _open_image(const char* pszCall, const char* pszPath, std::ifstream& file, FirmwareImageHeader& head)
{
    const std::string strPath = FieldText(pszPath, kPathMax);
    file.open(strPath, std::ios::binary);
    if (!file) {
        LibLog(LOG_WARN, "%s: image '%s' can not be opened", pszCall, strPath.c_str());
        return SDK_ERR_FILE;
    }
    uint8_t abyHead[sizeof(FirmwareImageHeader)] = {};
    // A file shorter than the header gives a short read; gcount() hands the decoder only the bytes
    // actually read, so it can refuse the image.
    file.read(reinterpret_cast<char*>(abyHead), sizeof(abyHead));
    const size_t nRead = static_cast<size_t>(file.gcount());
    const int iWire = wire::DecodePayload(abyHead, nRead, head);
    if (iWire != wire::WIRE_OK) {
        LibLog(LOG_WARN, "%s: '%s' is not a firmware image (%s)", pszCall, strPath.c_str(), wire::WireErrorText(iWire));
        return SDK_ERR_FILE;
    }
    std::error_code ec;
    const auto nFileSize = std::filesystem::file_size(strPath, ec);
    // The file size must match the header exactly. Example: a head announcing 1000 body bytes
    // needs a file of sizeof(FirmwareImageHeader) + 1000 bytes, no more and no less.
    if (ec || nFileSize != sizeof(FirmwareImageHeader) + static_cast<uintmax_t>(head.dwBodySize)) {
        LibLog(LOG_WARN, "%s: '%s' is cut off or too long for its head", pszCall, strPath.c_str());
        return SDK_ERR_FILE;
    }
    return SDK_OK;
}

void _report(CConnection& connection, int iCode, const char* pszText)
{
    char szText[64] = {};
    // Text is copied into a 64-byte buffer, so longer messages reach the upgrade callback cut
    // short.
    std::snprintf(szText, sizeof(szText), "%s", pszText);
    connection.UpgradeSlot().Invoke(connection.LoginId(), iCode, static_cast<const char*>(szText));
}

// Sends the image body chunk by chunk, each acknowledged by the camera; the camera reports the
// progress of writing it through its own pushes.
void _transfer(std::shared_ptr<CConnection> pConnection, std::shared_ptr<std::ifstream> pFile, uint32_t uBodySize,
               uint32_t uChunk)
{
    // The buffer is sized once to the chunk size the camera accepted and reused for every chunk.
    std::vector<uint8_t> vecChunk(uChunk);
    uint32_t uOffset = 0;
    int iResult = 0;
    // The loop ends when the whole body is sent, when the job is cancelled, on a short read, or on
    // a non-zero result from Call.
    while (uOffset < uBodySize && !pConnection->JobCancelled()) {
        const uint32_t nSize = std::min(uChunk, uBodySize - uOffset);
        pFile->read(reinterpret_cast<char*>(vecChunk.data()), nSize);
        // A short read here means the file no longer holds the size checked when it was opened.
        if (static_cast<uint32_t>(pFile->gcount()) != nSize) {
            iResult = SDK_ERR_FILE;
            break;
        }
        wire::UpgradeDataView view;
        view.uOffset = uOffset;
        view.pData = vecChunk.data();
        view.nSize = nSize;
        std::vector<uint8_t> vecPayload;
        wire::EncodePayload(view, vecPayload);
        wire::CFrame answer;
        // Call reports success as 0, unlike the SDK functions, which report success as positive.
        iResult = pConnection->Call(wire::MSG_UPGRADE_DATA, vecPayload, DeadlineAfter(kChunkTimeoutMs), answer);
        if (iResult != 0) {
            break;
        }
        uOffset += nSize;
    }
    // A cancel leaves iResult at 0 with bytes unsent and is reported as SDK_ERR_CONN_BROKEN.
    // Example: body 1000, chunk 400, cancelled after the first chunk gives offset 400 < 1000.
    if (iResult == 0 && uOffset < uBodySize) {
        iResult = SDK_ERR_CONN_BROKEN;
    }
    if (iResult != 0) {
        LibLog(LOG_WARN, "upgrade login %d: transfer stopped at %u of %u bytes: %d", pConnection->LoginId(), uOffset,
               uBodySize, iResult);
        char szText[64] = {};
        std::snprintf(szText, sizeof(szText), "image transfer failed at byte %u (%d)", uOffset, iResult);
        _report(*pConnection, WIRE_UPGRADE_ERR_TRANSFER, szText);
    } else {
        LibLog(LOG_INFO, "upgrade login %d: %u bytes sent", pConnection->LoginId(), uBodySize);
    }
    // The job is ended on every path, success or failure, so a later SDK_UpgradeImage can start
    // again.
    pConnection->EndJob();
}

}  // namespace

// Needs no login; it reads the version from the image header after the same checks an upgrade
// uses.
extern "C" int SDK_GetFileImageVersion(const char* pszPath, char szVersion[SDK_FILE_VERSION_SIZE])
{
    return Guarded("SDK_GetFileImageVersion", SDK_ERR_INTERNAL, [&]() -> int {
        static const char* const kCall = "SDK_GetFileImageVersion";
        if (pszPath == nullptr || szVersion == nullptr) {
            return ArgumentError(kCall, 0, "null path or buffer");
        }
        std::ifstream file;
        FirmwareImageHeader head{};
        const int iResult = _open_image(kCall, pszPath, file, head);
        if (iResult <= 0) {
            return iResult;
        }
        // The version is truncated to fit SDK_FILE_VERSION_SIZE.
        wire::WriteTextTruncated(szVersion, SDK_FILE_VERSION_SIZE, wire::ReadText(head.szVersion));
        return SDK_OK;
    });
}

extern "C" int SDK_SetUpgradeCallback(int lLoginID, SDK_UpgradeCallback pfnProgress, void* pUser)
{
    return Guarded("SDK_SetUpgradeCallback", SDK_ERR_INTERNAL, [&]() -> int {
        int iResult = SDK_ERR_NO_LOGIN;
        const auto pConnection = FindLogin(lLoginID, "SDK_SetUpgradeCallback", iResult);
        if (!pConnection) {
            return iResult;
        }
        pConnection->UpgradeSlot().Set(pfnProgress, pUser);
        return SDK_OK;
    });
}

extern "C" int SDK_UpgradeImage(int lLoginID, const char* pszPath)
{
    return Guarded("SDK_UpgradeImage", SDK_ERR_INTERNAL, [&]() -> int {
        static const char* const kCall = "SDK_UpgradeImage";
        if (pszPath == nullptr) {
            return ArgumentError(kCall, lLoginID, "null path");
        }
        int iResult = SDK_ERR_NO_LOGIN;
        const auto pConnection = FindLogin(lLoginID, kCall, iResult);
        if (!pConnection) {
            return iResult;
        }
        // Held by shared_ptr so the open file, already read past its header, passes to the
        // transfer thread and outlives this call.
        auto pFile = std::make_shared<std::ifstream>();
        FirmwareImageHeader head{};
        iResult = _open_image(kCall, pszPath, *pFile, head);
        if (iResult <= 0) {
            return iResult;
        }
        // The job is claimed only after the image checks pass, so a bad file never holds it; every
        // later failure releases it here or in _transfer.
        if (!pConnection->TryStartJob()) {
            LibLog(LOG_WARN, "%s login %d: an upgrade is already running", kCall, lLoginID);
            return SDK_ERR_BUSY;
        }
        wire::UpgradeAccepted accepted;
        // The header goes to the camera as it stands, and the camera's acceptance supplies the
        // chunk size.
        iResult = ExchangeDecode(lLoginID, kCall, wire::MSG_UPGRADE_START, wire::EncodeRecord(head), kStartTimeoutMs,
                                 accepted);
        if (iResult <= 0) {
            pConnection->EndJob();
            return iResult;
        }
        LibLog(LOG_INFO, "%s login %d: version %s, %u bytes in chunks of %u", kCall, lLoginID,
               wire::ReadTextCopy(head.szVersion).c_str(), head.dwBodySize, accepted.uChunkSize);
        // The detached thread keeps the connection and file alive through its shared_ptrs. SDK_OK
        // means only that the transfer began; failures arrive through the upgrade callback.
        std::thread(_transfer, pConnection, pFile, head.dwBodySize, accepted.uChunkSize).detach();
        return SDK_OK;
    });
}
