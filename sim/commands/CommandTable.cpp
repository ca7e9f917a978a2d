/*
 * Maps each TCP request type to the handler that serves it. It does this through a constant array
 * of type and handler pairs, searched with a binary search. FindCommandHandler is the only way in:
 * a caller passes the type word of a request and gets back one of the handlers declared in
 * CommandUtil.h, or null when the type is absent. The binary search depends on the array's order,
 * so a new entry must go where its type value sorts, not at the end.
 */
#include <algorithm>
#include <iterator>

#include "commands/CommandUtil.h"
#include "wire/Messages.h"

namespace camsim {

namespace {

// One row of the table: a request type and its handler. It must stay a literal type so that kTable
// can be constexpr.
struct CEntry {
    uint16_t uType;
    CommandHandler pfn;
};

// In type order.
constexpr CEntry kTable[] = {
    {wire::MSG_LOGIN_HELLO, OnLoginHello},
    {wire::MSG_LOGIN_PROOF, OnLoginProof},
    {wire::MSG_KEEPALIVE, OnKeepAlive},
    {wire::MSG_LOGOUT, OnLogout},
    {wire::MSG_LOGIN_PROOF_ID, OnLoginProofId},
    {wire::MSG_LOGIN_PROOF_WATCH, OnLoginProofWatch},
    {wire::MSG_GET_CAMERA_ID, OnGetCameraId},
    {wire::MSG_GET_CAMERA_TYPE, OnGetCameraType},
    {wire::MSG_GET_CAMERA_NAME, OnGetCameraName},
    {wire::MSG_GET_CAMERA_SN, OnGetCameraSn},
    {wire::MSG_GET_CAMERA_MODEL, OnGetCameraModel},
    {wire::MSG_GET_FIRMWARE_VERSION, OnGetFirmwareVersion},
    {wire::MSG_GET_ISP_VERSION, OnGetIspVersion},
    {wire::MSG_GET_SD_FLAGS, OnGetSdFlags},
    {wire::MSG_GET_CAPABILITY, OnGetCapability},
    {wire::MSG_GET_NETWORK, OnGetNetwork},
    {wire::MSG_GET_IP_INFO, OnGetIpInfo},
    {wire::MSG_CONFIG_STREAM, OnConfigStream},
    {wire::MSG_CONFIG_AUDIO, OnConfigAudio},
    {wire::MSG_CONFIG_PORT, OnConfigPort},
    {wire::MSG_CONFIG_TIME, OnConfigTime},
    {wire::MSG_SET_NETWORK, OnSetNetwork},
    {wire::MSG_SET_CAMERA_NAME, OnSetCameraName},
    {wire::MSG_SET_PASSWORD, OnSetPassword},
    {wire::MSG_RTMP_GET, OnRtmpGet},
    {wire::MSG_RTMP_SET, OnRtmpSet},
    {wire::MSG_RTMP_GET_EX, OnRtmpGetEx},
    {wire::MSG_RTMP_SET_EX, OnRtmpSetEx},
    {wire::MSG_RTMP_CTRL_EX, OnRtmpCtrlEx},
    {wire::MSG_CONFIG_PTZ_TRANS, OnConfigPtzTrans},
    {wire::MSG_REBOOT, OnReboot},
    {wire::MSG_FACTORY_RESET, OnFactoryReset},
    {wire::MSG_SD_RECORD_STATUS, OnSdRecordStatus},
    {wire::MSG_SD_SET_RECORD_FLAG, OnSdSetRecordFlag},
    {wire::MSG_SD_CLEAR, OnSdClear},
    {wire::MSG_SD_CARD_INFO, OnSdCardInfo},
    {wire::MSG_RECORD_DAYS, OnRecordDays},
    {wire::MSG_RECORD_HOURS, OnRecordHours},
    {wire::MSG_RECORD_MINUTES, OnRecordMinutes},
    {wire::MSG_RECORD_TIME, OnRecordTime},
    {wire::MSG_PLAYBACK_START, OnPlaybackStart},
    {wire::MSG_PLAYBACK_PAUSE, OnPlaybackControl},
    {wire::MSG_PLAYBACK_SPEED, OnPlaybackSpeed},
    {wire::MSG_PLAYBACK_SEEK, OnPlaybackSeek},
    {wire::MSG_PLAYBACK_STOP, OnPlaybackStop},
    {wire::MSG_LIVE_START, OnLiveStart},
    {wire::MSG_LIVE_STOP, OnLiveStop},
    {wire::MSG_FORCE_KEY_FRAME, OnForceKeyFrame},
    {wire::MSG_AUDIO_START, OnAudioStart},
    {wire::MSG_AUDIO_STOP, OnAudioStop},
    {wire::MSG_PTZ_CONTROL, OnPtzControl},
    {wire::MSG_PTZ_PRESET, OnPtzPreset},
    {wire::MSG_ETC_CONTROL, OnEtcControl},
    {wire::MSG_OSD_SET, OnOsdSet},
    {wire::MSG_UPGRADE_START, OnUpgradeStart},
    {wire::MSG_UPGRADE_DATA, OnUpgradeData},
};

}  // namespace

// lower_bound returns the first entry whose type is not below uType. That entry is a match only if
// its type is equal; any other result means the camera does not serve the type.
CommandHandler FindCommandHandler(uint16_t uType)
{
    const CEntry* pEnd = std::end(kTable);
    const CEntry* p = std::lower_bound(std::begin(kTable), pEnd, uType,
                                       [](const CEntry& e, uint16_t u) { return e.uType < u; });
    // Example: a type that falls between two listed types stops lower_bound at the next larger
    // entry, whose uType differs, so null comes back. A type above the last entry leaves p at
    // pEnd.
    return (p != pEnd && p->uType == uType) ? p->pfn : nullptr;
}

}  // namespace camsim
