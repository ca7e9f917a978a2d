#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// A planar YUV 4:2:0 picture (BT.601, limited range, the layout the H.264 encoder takes) and the
// colours drawn into it.
namespace camsim {

struct CYuv {
    uint8_t y = 16, u = 128, v = 128;
};

// An sRGB-ish colour given as 0..255 components.
CYuv Rgb(int r, int g, int b);
// Mixes two colours, t = 0 gives a, t = 1 gives b.
CYuv Mix(const CYuv& a, const CYuv& b, double t);

class CPicture {
public:
    CPicture() = default;
    CPicture(int iWidth, int iHeight) { Allocate(iWidth, iHeight); }

    // Sizes are rounded up to even numbers; the content is not kept.
    void Allocate(int iWidth, int iHeight);
    void Fill(const CYuv& c);
    bool Empty() const { return m_iWidth == 0; }

    int Width() const { return m_iWidth; }
    int Height() const { return m_iHeight; }
    int ChromaWidth() const { return m_iWidth / 2; }
    int ChromaHeight() const { return m_iHeight / 2; }
    // Row strides equal the widths: plane 0 is Y, 1 is U, 2 is V.
    uint8_t* Plane(int i) { return m_vec.data() + _offset(i); }
    const uint8_t* Plane(int i) const { return m_vec.data() + _offset(i); }
    int Stride(int i) const { return i == 0 ? m_iWidth : m_iWidth / 2; }

private:
    size_t _offset(int i) const
    {
        const size_t nY = static_cast<size_t>(m_iWidth) * static_cast<size_t>(m_iHeight);
        return i == 0 ? 0 : (i == 1 ? nY : nY + nY / 4);
    }

    int m_iWidth = 0;
    int m_iHeight = 0;
    std::vector<uint8_t> m_vec;
};

// Converts to packed 8-bit RGB (for snapshots and checks).
void PictureToRgb(const CPicture& pic, std::vector<uint8_t>& vecRgb);

}  // namespace camsim
