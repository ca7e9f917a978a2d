#pragma once
#include "media/Picture.h"

struct SwsContext;

// Scales a picture to another size with libswscale (bilinear). When the aspect ratios differ the
// middle of the source is cropped to the output's aspect first, so nothing looks stretched.
namespace camsim {

class CScaler {
public:
    CScaler() = default;
    ~CScaler();
    CScaler(const CScaler&) = delete;
    CScaler& operator=(const CScaler&) = delete;

    // False when the scaler could not be set up for these sizes.
    bool Scale(const CPicture& src, CPicture& dst);

private:
    SwsContext* m_pSws = nullptr;
    int m_iSrcW = 0, m_iSrcH = 0, m_iDstW = 0, m_iDstH = 0;
};

// The even-aligned middle part of a w x h picture that has the aspect of aw x ah.
void CropToAspect(int w, int h, int aw, int ah, int& x, int& y, int& cw, int& ch);

}  // namespace camsim
