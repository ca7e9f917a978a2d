// Firmware upgrade: the image head, then its body in chunks. Progress goes to the login that started
// it: 3 ready, 5 uploading, 6 uploaded, then (after the checksum and model checks) 7 writing, 8 with
// percentages and 0 done, after which the camera reboots into the new version. A foreign or damaged
// image ends with 1, a broken transfer (a chunk out of order) with 2.
#include <openssl/evp.h>

#include <cstring>

#include "commands/CommandUtil.h"
#include "server/Log.h"
#include "server/Session.h"
#include "wire/Text.h"

namespace camsim {

int32_t OnUpgradeStart(CCommandContext& ctx, const uint8_t* pData, size_t nSize)
{
    FirmwareImageHeader head{};
    // A head that does not decode, or that announces an empty body, is refused before the camera
    // lock is taken.
    if (!DecodeRequest(pData, nSize, head) || head.dwBodySize == 0) {
        return wire::RESULT_BAD_REQUEST;
    }
    CamLock lock(ctx.cam.Mutex());
    CUpgradeRun& up = ctx.cam.RuntimeLocked().upgrade;
    // Only one run per camera at a time: a second start from any session is answered busy while a
    // run is active.
    if (up.bActive) {
        return wire::RESULT_BUSY;
    }
    // The SHA-256 context is set up before the run state is touched, so a failure here leaves the
    // previous state as it was.
    std::unique_ptr<EVP_MD_CTX, CShaDeleter> pSha(EVP_MD_CTX_new());
    if (!pSha || EVP_DigestInit_ex(pSha.get(), EVP_sha256(), nullptr) != 1) {
        return wire::RESULT_REFUSED;
    }
    // Resetting to a fresh CUpgradeRun drops whatever an earlier run left behind, such as the
    // received count, the writing flag and the old hash, before the new head is stored.
    up = CUpgradeRun{};
    up.bActive = true;
    up.uSessionId = ctx.session.Id();
    // The session is kept by id, which OnUpgradeData compares, and as a weak reference, which does
    // not own the session.
    up.pSession = ctx.session.weak_from_this();
    up.stHead = head;
    up.pSha = std::move(pSha);
    wire::UpgradeAccepted accepted;
    accepted.uChunkSize = wire::kUpgradeChunk;
    AnswerRecord(ctx, accepted);
    Logf(LOG_INFO, "%s: upgrade to %s started (%u bytes)", ctx.cam.Tag().c_str(),
         wire::ReadTextCopy(head.szVersion).c_str(), head.dwBodySize);

    // Reports are pushes: they follow the answer on the same connection.
    ctx.cam.PushUpgradeProgressLocked(WIRE_UPGRADE_READY, "ready to upgrade");
    return wire::RESULT_OK;
}

int32_t OnUpgradeData(CCommandContext& ctx, const uint8_t* pData, size_t nSize)
{
    wire::UpgradeDataView chunk;
    if (!DecodeRequest(pData, nSize, chunk)) {
        return wire::RESULT_BAD_REQUEST;
    }
    CamLock lock(ctx.cam.Mutex());
    CUpgradeRun& up = ctx.cam.RuntimeLocked().upgrade;
    // Chunks are taken only from the session that sent the head; any other login, or a camera with
    // no run, is refused.
    if (!up.bActive || up.uSessionId != ctx.session.Id()) {
        return wire::RESULT_REFUSED;
    }
    // Once the whole body has passed the checks, bWriting is set and any further chunks are
    // answered busy.
    if (up.bWriting) {
        return wire::RESULT_BUSY;
    }
    // Chunks must arrive in order and may not run past the announced size. The subtraction cannot
    // underflow, because uReceived never exceeds the body size. Example: with a body of 1000 and
    // 600 received, a 500-byte chunk at 600 exceeds the remaining 400 and breaks the transfer.
    if (chunk.uOffset != up.uReceived || chunk.nSize > up.stHead.dwBodySize - up.uReceived) {
        ctx.cam.PushUpgradeProgressLocked(WIRE_UPGRADE_ERR_TRANSFER, "transfer broken: chunk at " +
                                                                         std::to_string(chunk.uOffset) + ", expected " +
                                                                         std::to_string(up.uReceived));
        Logf(LOG_WARN, "%s: upgrade broken off: chunk at %u, expected %u", ctx.cam.Tag().c_str(), chunk.uOffset,
             up.uReceived);
        // A broken transfer discards the run entirely; the client must start again with a new
        // head.
        up = CUpgradeRun{};
        return wire::RESULT_BAD_REQUEST;
    }
    // The uploading report goes out once, with the first chunk.
    if (up.uReceived == 0) {
        ctx.cam.PushUpgradeProgressLocked(WIRE_UPGRADE_UPLOADING, "uploading image");
    }
    EVP_DigestUpdate(up.pSha.get(), chunk.pData, chunk.nSize);
    up.uReceived += chunk.nSize;
    // Until the announced size is reached, each chunk is only hashed and acknowledged.
    if (up.uReceived < up.stHead.dwBodySize) {
        return wire::RESULT_OK;
    }
    ctx.cam.PushUpgradeProgressLocked(WIRE_UPGRADE_UPLOADED, "upload complete");
    unsigned char abyDigest[EVP_MAX_MD_SIZE];
    unsigned int uLen = 0;
    // Only a 32-byte digest counts; a failed finalization also ends as a checksum mismatch below.
    const bool bDigest = EVP_DigestFinal_ex(up.pSha.get(), abyDigest, &uLen) == 1 && uLen == 32;
    const std::string strModel = wire::ReadTextCopy(up.stHead.szModel);
    const std::string strVersion = wire::ReadTextCopy(up.stHead.szVersion);
    std::string strFault;
    // The checks run in a fixed order, so the first one that fails names the fault: checksum, then
    // model, then a version of 1 to 15 characters.
    if (!bDigest || std::memcmp(abyDigest, up.stHead.abySha256, 32) != 0) {
        strFault = "image checksum mismatch";
    } else if (strModel != ctx.cam.Model().pszModel) {
        strFault = "image is for model " + strModel;
    } else if (strVersion.empty() || strVersion.size() > 15) {
        strFault = "image has no usable version";
    }
    if (!strFault.empty()) {
        ctx.cam.PushUpgradeProgressLocked(WIRE_UPGRADE_ERR_IMAGE, strFault);
        Logf(LOG_WARN, "%s: upgrade refused: %s", ctx.cam.Tag().c_str(), strFault.c_str());
        // An image fault is reported through the pushed code 1, while the answer itself stays OK;
        // clearing the run allows a new head to be sent.
        up = CUpgradeRun{};
        return wire::RESULT_OK;
    }
    up.bWriting = true;
    CSimCamera* pCam = &ctx.cam;
    // The write request is not made here under the camera lock. Instead it is stored in
    // ctx.fnAfterAnswer, with the camera captured by raw pointer.
    ctx.fnAfterAnswer = [pCam] { pCam->RequestUpgradeWrite(); };
    return wire::RESULT_OK;
}

}  // namespace camsim
