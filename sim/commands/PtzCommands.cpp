// PTZ motion and presets. The lens argument picks the head: 0 or 1 the first, 2 the second (only
// the dual-head model has one).
#include "commands/CommandUtil.h"

namespace camsim {

namespace {

// Maps a lens argument to an index into st.vecHeads, or -1 when there is no such head. Lens 0 or 1
// gives 0, and lens 2 gives 1 only when the state holds more than one head, so on a one-head
// camera lens 2 is refused like any other value.
int _head_of_lens(const CCameraState& st, int32_t iLens)
{
    if (iLens == 0 || iLens == 1) {
        return 0;
    }
    if (iLens == 2 && st.vecHeads.size() > 1) {
        return 1;
    }
    return -1;
}

}  // namespace

int32_t OnPtzControl(CCommandContext& ctx, const uint8_t* pData, size_t nSize)
{
    PtzControlRequest req{};
    // A flag beyond stop or a command outside PTZ_LEFT..PTZ_IRIS_RESET is refused before the
    // camera lock is taken.
    if (!DecodeRequest(pData, nSize, req) || req.byFlag > WIRE_PTZ_FLAG_STOP || req.iCommand < PTZ_LEFT ||
        req.iCommand > PTZ_IRIS_RESET) {
        return wire::RESULT_BAD_REQUEST;
    }
    CamLock lock(ctx.cam.Mutex());
    CCameraState& st = ctx.cam.StateLocked();
    // The iris reset carries the lens in its speed argument.
    const int iHead = _head_of_lens(st, req.iCommand == PTZ_IRIS_RESET && req.iLens == 0 ? req.iSpeed : req.iLens);
    if (iHead < 0) {
        return wire::RESULT_BAD_REQUEST;
    }
    CPtzHead& head = st.vecHeads[static_cast<size_t>(iHead)];
    head.Control(ctx.cam.SteadyNow(), req.iCommand, req.iSpeed, req.byFlag == WIRE_PTZ_FLAG_STOP);
    // A control that leaves the head moving writes nothing, so the stored position is updated by
    // the request that stops it.
    if (!head.Moving()) {
        ctx.cam.SaveLocked();  // keep where it stopped
    }
    return wire::RESULT_OK;
}

int32_t OnPtzPreset(CCommandContext& ctx, const uint8_t* pData, size_t nSize)
{
    PtzPresetRequest req{};
    // Preset numbers from 0 through WIRE_PRESET_MAX inclusive are accepted.
    if (!DecodeRequest(pData, nSize, req) || req.iNumber < 0 || req.iNumber > WIRE_PRESET_MAX) {
        return wire::RESULT_BAD_REQUEST;
    }
    CamLock lock(ctx.cam.Mutex());
    CCameraState& st = ctx.cam.StateLocked();
    const int iHead = _head_of_lens(st, req.iLens);
    if (iHead < 0) {
        return wire::RESULT_BAD_REQUEST;
    }
    CPtzHead& head = st.vecHeads[static_cast<size_t>(iHead)];
    const double dNow = ctx.cam.SteadyNow();
    switch (req.iCommand) {
    case WIRE_PRESET_SET:
        head.SetPreset(dNow, req.iNumber);
        break;
    case WIRE_PRESET_CLEAR:
        head.ClearPreset(req.iNumber);
        break;
    case WIRE_PRESET_CALL:
        // A preset that CallPreset does not find answers not found, and nothing is saved.
        if (!head.CallPreset(dNow, req.iNumber)) {
            return wire::RESULT_NOT_FOUND;
        }
        break;
    default:
        return wire::RESULT_BAD_REQUEST;
    }
    // Set, clear and a successful call all persist the head while the camera lock is still held.
    ctx.cam.SaveLocked();
    return wire::RESULT_OK;
}

}  // namespace camsim
