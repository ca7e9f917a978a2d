#pragma once
#include <array>
#include <cstdint>
#include <optional>

// One PTZ head: where it points, how it moves and its 256 presets. Motion runs from a press until
// the stop; the position is brought up to date whenever it is read or the motion changes.
namespace camsim {

struct CPtzPosition {
    double dPan = 0;      // centidegrees, -17000..17000
    double dTilt = 0;     // centidegrees, -3000..9000
    double dZoom = 0;     // 0..16384
    double dFocus = 2048; // 0..4095
    int32_t iIris = 8;    // 0..15

    bool operator==(const CPtzPosition& o) const
    {
        return dPan == o.dPan && dTilt == o.dTilt && dZoom == o.dZoom && dFocus == o.dFocus && iIris == o.iIris;
    }
};

inline constexpr double kPanMin = -17000, kPanMax = 17000;
inline constexpr double kTiltMin = -3000, kTiltMax = 9000;
inline constexpr double kZoomMax = 16384;
inline constexpr double kFocusMax = 4095;
inline constexpr int32_t kIrisMax = 15, kIrisDefault = 8;
inline constexpr int kPresetCount = 256;
inline constexpr int kMenuPreset = 95;  // calling it opens the on-screen menu

// PTZ commands.
enum EPtzCommand : int32_t {
    PTZ_LEFT = 0, PTZ_UP, PTZ_RIGHT, PTZ_DOWN, PTZ_UP_LEFT, PTZ_UP_RIGHT, PTZ_DOWN_LEFT, PTZ_DOWN_RIGHT,
    PTZ_ZOOM_IN, PTZ_ZOOM_OUT, PTZ_FOCUS_IN, PTZ_FOCUS_OUT, PTZ_IRIS_OPEN, PTZ_IRIS_CLOSE, PTZ_IRIS_RESET,
};

class CPtzHead {
public:
    // Stored part.
    CPtzPosition m_stPos;
    std::array<std::optional<CPtzPosition>, kPresetCount> m_aPresets{};

    // Position at time dNow (seconds on a steady clock); applies the running motion first.
    const CPtzPosition& Update(double dNow);
    // A press of command iCommand at speed 1..99, or a stop (bStop: every motion ends).
    // False for a command outside 0..14.
    bool Control(double dNow, int32_t iCommand, int32_t iSpeed, bool bStop);
    bool Moving() const;

    void SetPreset(double dNow, int iNumber);
    void ClearPreset(int iNumber);
    // False when the preset is not set.
    bool CallPreset(double dNow, int iNumber);

    // On-screen menu (opened by calling the menu preset): directions move its cursor, zoom-in enters
    // a line, zoom-out leaves the menu. Motion does not run while it is open.
    bool m_bMenuOpen = false;
    int m_iMenuRow = 0;

private:
    double m_dVPan = 0, m_dVTilt = 0, m_dVZoom = 0, m_dVFocus = 0;  // units per second
    double m_dLast = 0;
};

}  // namespace camsim
