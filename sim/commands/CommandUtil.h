/*
 * Holds what the TCP request handlers share: a decode helper, an answer encoder, a lock alias for
 * the camera mutex, the channel-to-stream rule and the handler prototypes that CommandTable.cpp
 * lists. A handler works in a fixed order. It decodes its payload with DecodeRequest and takes
 * CamLock on cam.Mutex() before touching any of the camera's *Locked accessors. It puts its answer
 * into ctx.vecAnswer through AnswerRecord and then returns a result word. CheckNewAddress is the
 * one declaration here that is not a handler; it is shared by the network handlers and the LAN
 * settings.
 */
#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "commands/CommandContext.h"
#include "server/SimCamera.h"
#include "wire/Payloads.h"
#include "wire/ResultCodes.h"

// Small helpers shared by the request handlers.
namespace camsim {

// The message table has checked the payload already; decoding again gives the values.
template <class T>
bool DecodeRequest(const uint8_t* pData, size_t nSize, T& out)
{
    // Returns true only when the decoder reports WIRE_OK; every other wire result becomes false.
    // Each caller in this code answers RESULT_BAD_REQUEST on false, or, for the LAN handlers,
    // sends no reply at all, and none of them reads out afterwards.
    return wire::DecodePayload(pData, nSize, out) == wire::WIRE_OK;
}

template <class R>
void AnswerRecord(CCommandContext& ctx, const R& rec)
{
    // The encoder's own result is not passed back, so the handler's returned word alone decides
    // the answer's result. Handlers call this once, with the record they answer.
    wire::EncodePayload(rec, ctx.vecAnswer);
}

using CamLock = std::lock_guard<std::mutex>;

// Streams a login on channel 0..3 watches; -1 for the command channel and channel 4.
inline int32_t StreamOfChannel(int32_t iChannel)
{
    // Example: channels 0, 1, 2 and 3 give streams 0 to 3 unchanged, while channel 5 or a channel
    // of -3 gives -1 just as channel 4 does.
    return (iChannel >= 0 && iChannel <= 3) ? iChannel : -1;
}

// Handlers by group (one file each).
int32_t OnLoginHello(CCommandContext&, const uint8_t*, size_t);
int32_t OnLoginProof(CCommandContext&, const uint8_t*, size_t);
int32_t OnLoginProofId(CCommandContext&, const uint8_t*, size_t);
int32_t OnLoginProofWatch(CCommandContext&, const uint8_t*, size_t);
int32_t OnKeepAlive(CCommandContext&, const uint8_t*, size_t);
int32_t OnLogout(CCommandContext&, const uint8_t*, size_t);
int32_t OnSetPassword(CCommandContext&, const uint8_t*, size_t);

// The values that stay fixed while a connection lasts, as the identity reads answer them.
wire::LoginIdentity FixedIdentity(CSimCamera& cam);
int32_t OnGetCameraId(CCommandContext&, const uint8_t*, size_t);
int32_t OnGetCameraType(CCommandContext&, const uint8_t*, size_t);
int32_t OnGetCameraName(CCommandContext&, const uint8_t*, size_t);
int32_t OnGetCameraSn(CCommandContext&, const uint8_t*, size_t);
int32_t OnGetCameraModel(CCommandContext&, const uint8_t*, size_t);
int32_t OnGetFirmwareVersion(CCommandContext&, const uint8_t*, size_t);
int32_t OnGetIspVersion(CCommandContext&, const uint8_t*, size_t);
int32_t OnGetSdFlags(CCommandContext&, const uint8_t*, size_t);
int32_t OnGetCapability(CCommandContext&, const uint8_t*, size_t);
int32_t OnGetNetwork(CCommandContext&, const uint8_t*, size_t);
int32_t OnGetIpInfo(CCommandContext&, const uint8_t*, size_t);

int32_t OnConfigStream(CCommandContext&, const uint8_t*, size_t);
int32_t OnConfigAudio(CCommandContext&, const uint8_t*, size_t);
int32_t OnConfigTime(CCommandContext&, const uint8_t*, size_t);
int32_t OnSetCameraName(CCommandContext&, const uint8_t*, size_t);
int32_t OnRtmpGet(CCommandContext&, const uint8_t*, size_t);
int32_t OnRtmpSet(CCommandContext&, const uint8_t*, size_t);
int32_t OnRtmpGetEx(CCommandContext&, const uint8_t*, size_t);
int32_t OnRtmpSetEx(CCommandContext&, const uint8_t*, size_t);
int32_t OnRtmpCtrlEx(CCommandContext&, const uint8_t*, size_t);
int32_t OnConfigPtzTrans(CCommandContext&, const uint8_t*, size_t);
int32_t OnReboot(CCommandContext&, const uint8_t*, size_t);
int32_t OnFactoryReset(CCommandContext&, const uint8_t*, size_t);

// LanCommands.cpp calls CheckNewAddress while it holds the camera mutex, and only when the
// requested address differs from the current one.
int32_t OnSetNetwork(CCommandContext&, const uint8_t*, size_t);
// 0 when the camera may move to strIp (it is then reserved), else the refusal (also used by the
// LAN settings). Call it as the last check before the move.
int32_t CheckNewAddress(CSimCamera& cam, const std::string& strIp);
int32_t OnConfigPort(CCommandContext&, const uint8_t*, size_t);

int32_t OnSdRecordStatus(CCommandContext&, const uint8_t*, size_t);
int32_t OnSdSetRecordFlag(CCommandContext&, const uint8_t*, size_t);
int32_t OnSdClear(CCommandContext&, const uint8_t*, size_t);
int32_t OnSdCardInfo(CCommandContext&, const uint8_t*, size_t);
int32_t OnRecordDays(CCommandContext&, const uint8_t*, size_t);
int32_t OnRecordHours(CCommandContext&, const uint8_t*, size_t);
int32_t OnRecordMinutes(CCommandContext&, const uint8_t*, size_t);
int32_t OnRecordTime(CCommandContext&, const uint8_t*, size_t);

int32_t OnLiveStart(CCommandContext&, const uint8_t*, size_t);
int32_t OnLiveStop(CCommandContext&, const uint8_t*, size_t);
int32_t OnForceKeyFrame(CCommandContext&, const uint8_t*, size_t);
int32_t OnAudioStart(CCommandContext&, const uint8_t*, size_t);
int32_t OnAudioStop(CCommandContext&, const uint8_t*, size_t);
int32_t OnPlaybackStart(CCommandContext&, const uint8_t*, size_t);
int32_t OnPlaybackControl(CCommandContext&, const uint8_t*, size_t);
int32_t OnPlaybackSpeed(CCommandContext&, const uint8_t*, size_t);
int32_t OnPlaybackSeek(CCommandContext&, const uint8_t*, size_t);
int32_t OnPlaybackStop(CCommandContext&, const uint8_t*, size_t);

int32_t OnPtzControl(CCommandContext&, const uint8_t*, size_t);
int32_t OnPtzPreset(CCommandContext&, const uint8_t*, size_t);

int32_t OnEtcControl(CCommandContext&, const uint8_t*, size_t);
int32_t OnOsdSet(CCommandContext&, const uint8_t*, size_t);

int32_t OnUpgradeStart(CCommandContext&, const uint8_t*, size_t);
int32_t OnUpgradeData(CCommandContext&, const uint8_t*, size_t);

}  // namespace camsim
