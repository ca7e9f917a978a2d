#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// An H.264 elementary stream (Annex B) cut into access units, for cameras that loop a recorded
// clip instead of drawing the scene (benchmarks). Key units carry SPS and PPS in front (copied from
// earlier in the file where the file has them only once).
namespace camsim {

struct CReplayUnit {
    std::vector<uint8_t> vecData;
    bool bKey = false;
};

class CReplayClip {
public:
    // Files larger than this are refused.
    static constexpr size_t kMaxFileBytes = size_t(1) << 30;

    // dFps 0: the rate the stream's timing says, else 25. 0 loaded; 1 unreadable; 2 not H.264 /
    // no key frame / no picture size (strError says which).
    static int Load(const std::string& strPath, double dFps, std::shared_ptr<const CReplayClip>& pOut,
                    std::string& strError);

    const std::vector<CReplayUnit>& Units() const { return m_vecUnits; }
    int Width() const { return m_iWidth; }
    int Height() const { return m_iHeight; }
    double Fps() const { return m_dFps; }
    // Index of the first key unit at or after i (wrapping); -1 when there is none.
    int NextKey(size_t i) const;

private:
    std::vector<CReplayUnit> m_vecUnits;
    int m_iWidth = 0;
    int m_iHeight = 0;
    double m_dFps = 25;
};

}  // namespace camsim
