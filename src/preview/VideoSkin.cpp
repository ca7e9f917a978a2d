/*
 * Builds the skin paths of the video windows and turns them into work-area bitmaps. Grid pictures
 * always come from the English folder, while the cell and full-screen pictures follow the
 * language. WorkAreaSkinPicture keeps each stretched bitmap in a static map for the rest of the
 * run. PaintWorkAreaBackground draws such a bitmap for the grid and for each cell.
 */
#include "preview/VideoSkin.h"

#include "platform/image/ImageLoader.h"
#include "platform/window/Dc.h"
#include "platform/window/shell/Screen.h"
#include "skin/SkinPaths.h"
#include "skin/WorkAreaPicture.h"

#include <map>

namespace {
constexpr const char* kPlayVideoFolder = "2-preview\\3_play_video\\";
constexpr const char* kPreviewFolder = "2-preview\\";
} // namespace

std::string GridImagePath(const char* pszName)
{
    return SkinPathFor(kLanguageEnglish, kPlayVideoFolder, pszName);
}

std::string CellFirstImagePath()
{
    return SkinPath(kPlayVideoFolder, kQuarterFocused);
}

std::string FullScreenImagePath()
{
    return SkinPath(kPreviewFolder, "video_full.jpg");
}

QImage WorkAreaSkinPicture(const std::string& strPath)
{
    // Keyed by the full path, so each distinct skin file is stretched once; not locked, so only
    // one thread may call this.
    static std::map<std::string, QImage> s_mapCache;
    const auto it = s_mapCache.find(strPath);
    if (it != s_mapCache.end())
        return it->second;
    QImage img = StretchToWorkArea(LoadPicture(strPath), GetWorkArea());
    // A missing picture is not remembered: the file may appear later (a fresh skin folder).
    if (!img.isNull())
        s_mapCache.emplace(strPath, img);
    return img;
}

bool PaintWorkAreaBackground(CDc& dc, const QRect& rcClient, const QImage& imgBk)
{
    if (imgBk.isNull())
        return false;
    // A client area wider or taller than the picture gets black first, so the uncovered strip is
    // not left unpainted.
    if (rcClient.width() > imgBk.width() || rcClient.height() > imgBk.height())
        dc.FillRect(rcClient, 0x000000);
    dc.DrawBitmap(imgBk, QRect(QPoint(0, 0), rcClient.size()), 0, 0);
    return true;
}
