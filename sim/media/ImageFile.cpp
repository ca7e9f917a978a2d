/*
 * Writes the pixels to a temporary file beside the target, then renames it over the target only if
 * every write, flush and close succeeded.
 */
#include "media/ImageFile.h"

#include <cstdio>
#include <vector>

namespace camsim {

int WritePpm(const std::string& strPath, const CPicture& pic)
{
    std::vector<uint8_t> vecRgb;
    PictureToRgb(pic, vecRgb);
    const std::string strTemp = strPath + ".tmp";
    std::FILE* f = std::fopen(strTemp.c_str(), "wb");
    if (f == nullptr) {
        return 1;
    }
    bool bOk = std::fprintf(f, "P6\n%d %d\n255\n", pic.Width(), pic.Height()) > 0;
    bOk = bOk && std::fwrite(vecRgb.data(), 1, vecRgb.size(), f) == vecRgb.size();
    // Flush and close still run after a failed write so the handle is released.
    bOk = (std::fflush(f) == 0) && bOk;
    bOk = (std::fclose(f) == 0) && bOk;
    if (!bOk || std::rename(strTemp.c_str(), strPath.c_str()) != 0) {
        std::remove(strTemp.c_str());
        return 1;
    }
    return 0;
}

}  // namespace camsim
