/*
 * Runs one simulated PTZ head by integrating velocities over time rather than stepping on a timer:
 * each press sets a velocity, and Update advances the position by velocity times the seconds since
 * the last Update, clamping each axis to its range. Control, SetPreset and CallPreset all call
 * Update first, so the motion up to that moment is applied before anything changes. Callers pass a
 * steady-clock time; a time earlier than the last one adds no motion. While the on-screen menu is
 * open, direction presses move the menu cursor instead of setting velocities.
 */
#include "model/Ptz.h"

#include <algorithm>

namespace camsim {

namespace {
// Rows on the on-screen menu; the cursor wraps within 0..7.
constexpr int kMenuRows = 8;
}

const CPtzPosition& CPtzHead::Update(double dNow)
{
    // A clock that goes back gives dt 0, and m_dLast still takes the new time. Example: pan
    // velocity 500 centidegrees per second over 2 s moves pan by 1000.
    const double dt = std::max(0.0, dNow - m_dLast);
    m_dLast = dNow;
    if (Moving() && dt > 0) {
        m_stPos.dPan = std::clamp(m_stPos.dPan + m_dVPan * dt, kPanMin, kPanMax);
        m_stPos.dTilt = std::clamp(m_stPos.dTilt + m_dVTilt * dt, kTiltMin, kTiltMax);
        m_stPos.dZoom = std::clamp(m_stPos.dZoom + m_dVZoom * dt, 0.0, kZoomMax);
        m_stPos.dFocus = std::clamp(m_stPos.dFocus + m_dVFocus * dt, 0.0, kFocusMax);
    }
    return m_stPos;
}

bool CPtzHead::Moving() const
{
    return m_dVPan != 0 || m_dVTilt != 0 || m_dVZoom != 0 || m_dVFocus != 0;
}

bool CPtzHead::Control(double dNow, int32_t iCommand, int32_t iSpeed, bool bStop)
{
    // Commands outside the enum are refused before Update runs, so a refused call leaves m_dLast
    // unchanged.
    if (iCommand < PTZ_LEFT || iCommand > PTZ_IRIS_RESET) {
        return false;
    }
    Update(dNow);
    if (bStop) {
        // A stop ends every axis at once, whatever command came with it.
        m_dVPan = m_dVTilt = m_dVZoom = m_dVFocus = 0;
        return true;
    }
    // Out-of-range speeds are clamped: 0 becomes 1 and 150 becomes 99.
    const double dSpeed = std::clamp(iSpeed, 1, 99);
    if (m_bMenuOpen) {
        switch (iCommand) {
        // Adding kMenuRows - 1 steps back one row without going negative, so row 0 goes to row 7.
        case PTZ_UP: m_iMenuRow = (m_iMenuRow + kMenuRows - 1) % kMenuRows; break;
        case PTZ_DOWN: m_iMenuRow = (m_iMenuRow + 1) % kMenuRows; break;
        case PTZ_ZOOM_OUT: m_bMenuOpen = false; m_iMenuRow = 0; break;
        default: break;  // enter and sideways steps change nothing we keep
        }
        return true;
    }
    // Speed 10 gives 1000 centidegrees per second. A press sets only its own axes, so pan and zoom
    // can run together, and a diagonal sets both pan and tilt.
    const double dAngle = dSpeed * 100;  // centidegrees per second
    switch (iCommand) {
    case PTZ_LEFT: m_dVPan = -dAngle; break;
    case PTZ_RIGHT: m_dVPan = dAngle; break;
    case PTZ_UP: m_dVTilt = dAngle; break;
    case PTZ_DOWN: m_dVTilt = -dAngle; break;
    case PTZ_UP_LEFT: m_dVPan = -dAngle; m_dVTilt = dAngle; break;
    case PTZ_UP_RIGHT: m_dVPan = dAngle; m_dVTilt = dAngle; break;
    case PTZ_DOWN_LEFT: m_dVPan = -dAngle; m_dVTilt = -dAngle; break;
    case PTZ_DOWN_RIGHT: m_dVPan = dAngle; m_dVTilt = -dAngle; break;
    case PTZ_ZOOM_IN: m_dVZoom = dSpeed * 60; break;
    case PTZ_ZOOM_OUT: m_dVZoom = -dSpeed * 60; break;
    case PTZ_FOCUS_IN: m_dVFocus = dSpeed * 20; break;
    case PTZ_FOCUS_OUT: m_dVFocus = -dSpeed * 20; break;
    // The iris steps once per press instead of moving with time, staying within 0..kIrisMax.
    case PTZ_IRIS_OPEN: m_stPos.iIris = std::min(kIrisMax, m_stPos.iIris + 1); break;
    case PTZ_IRIS_CLOSE: m_stPos.iIris = std::max(0, m_stPos.iIris - 1); break;
    case PTZ_IRIS_RESET: m_stPos.iIris = kIrisDefault; break;
    default: break;
    }
    return true;
}

void CPtzHead::SetPreset(double dNow, int iNumber)
{
    if (iNumber >= 0 && iNumber < kPresetCount) {
        // Stores the position brought up to date, so a preset set during motion holds where the
        // head is at dNow. Numbers outside 0..255 are ignored.
        m_aPresets[static_cast<size_t>(iNumber)] = Update(dNow);
    }
}

void CPtzHead::ClearPreset(int iNumber)
{
    if (iNumber >= 0 && iNumber < kPresetCount) {
        m_aPresets[static_cast<size_t>(iNumber)].reset();
    }
}

bool CPtzHead::CallPreset(double dNow, int iNumber)
{
    // Calling preset 95 always stops motion and opens the menu at row 0, even if a position was
    // stored under 95.
    if (iNumber == kMenuPreset) {
        Update(dNow);
        m_dVPan = m_dVTilt = m_dVZoom = m_dVFocus = 0;
        m_bMenuOpen = true;
        m_iMenuRow = 0;
        return true;
    }
    if (iNumber < 0 || iNumber >= kPresetCount || !m_aPresets[static_cast<size_t>(iNumber)]) {
        return false;
    }
    Update(dNow);
    m_dVPan = m_dVTilt = m_dVZoom = m_dVFocus = 0;
    // The head jumps straight to the stored position; there is no travel time.
    m_stPos = *m_aPresets[static_cast<size_t>(iNumber)];
    return true;
}

}  // namespace camsim
