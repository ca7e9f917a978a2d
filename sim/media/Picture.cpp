/*
 * Turns RGB colours into BT.601 limited-range YUV, blends colours, sizes and fills the single
 * buffer behind a 4:2:0 picture, and turns a picture back into packed RGB. The buffer holds Y
 * first, then U, then V, and each chroma plane is a quarter of the Y plane, so Plane and Stride
 * only give usable memory once Allocate has run.
 */
#include "media/Picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace camsim {

namespace {

uint8_t _clamp8(double d)
{
    // lround rounds halves away from zero and the clamp saturates, so 300.4 gives 255 and -3 gives
    // 0.
    return static_cast<uint8_t>(std::clamp(std::lround(d), 0L, 255L));
}

}  // namespace

CYuv Rgb(int r, int g, int b)
{
    // BT.601, limited range.
    const double dr = r, dg = g, db = b;
    CYuv c;
    // Worked example: white (255, 255, 255) gives y = 16 + 219 = 235, and u and v give 128, while
    // black gives 16, 128, 128, the CYuv default.
    c.y = _clamp8(16 + (65.481 * dr + 128.553 * dg + 24.966 * db) / 255.0);
    c.u = _clamp8(128 + (-37.797 * dr - 74.203 * dg + 112.0 * db) / 255.0);
    c.v = _clamp8(128 + (112.0 * dr - 93.786 * dg - 18.214 * db) / 255.0);
    return c;
}

CYuv Mix(const CYuv& a, const CYuv& b, double t)
{
    // The ints are promoted before the subtraction, so b below a works; for example 16 to 235 at t
    // = 0.5 gives 125.5, rounded to 126.
    auto m = [t](uint8_t x, uint8_t y) { return _clamp8(x + (y - x) * t); };
    return CYuv{m(a.y, b.y), m(a.u, b.u), m(a.v, b.v)};
}

void CPicture::Allocate(int iWidth, int iHeight)
{
    // Rounds odd sizes up and never goes below 2, so every chroma plane has at least one sample: 5
    // becomes 6, and 0 becomes 2.
    m_iWidth = std::max(2, (iWidth + 1) & ~1);
    m_iHeight = std::max(2, (iHeight + 1) & ~1);
    const size_t nY = static_cast<size_t>(m_iWidth) * static_cast<size_t>(m_iHeight);
    // A luma plane of w*h plus two chroma planes of w*h/4 each; 640x360 needs 230400 + 115200 =
    // 345600 bytes.
    m_vec.resize(nY + nY / 2);
}

void CPicture::Fill(const CYuv& c)
{
    const size_t nY = static_cast<size_t>(m_iWidth) * static_cast<size_t>(m_iHeight);
    std::memset(m_vec.data(), c.y, nY);
    std::memset(m_vec.data() + nY, c.u, nY / 4);
    std::memset(m_vec.data() + nY + nY / 4, c.v, nY / 4);
}

void PictureToRgb(const CPicture& pic, std::vector<uint8_t>& vecRgb)
{
    const int w = pic.Width(), h = pic.Height();
    vecRgb.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    for (int y = 0; y < h; ++y) {
        const uint8_t* pY = pic.Plane(0) + y * pic.Stride(0);
        // Each chroma sample covers a 2x2 block of luma, so the row and column are halved.
        const uint8_t* pU = pic.Plane(1) + (y / 2) * pic.Stride(1);
        const uint8_t* pV = pic.Plane(2) + (y / 2) * pic.Stride(2);
        uint8_t* pOut = vecRgb.data() + static_cast<size_t>(y) * static_cast<size_t>(w) * 3;
        for (int x = 0; x < w; ++x) {
            // Stretches luma from 16..235 back to 0..255, because 219 * 1.164383 is about 255.
            const double dy = 1.164383 * (pY[x] - 16);
            const double du = pU[x / 2] - 128;
            const double dv = pV[x / 2] - 128;
            pOut[3 * x + 0] = _clamp8(dy + 1.596027 * dv);
            pOut[3 * x + 1] = _clamp8(dy - 0.391762 * du - 0.812968 * dv);
            pOut[3 * x + 2] = _clamp8(dy + 2.017232 * du);
        }
    }
}

}  // namespace camsim
