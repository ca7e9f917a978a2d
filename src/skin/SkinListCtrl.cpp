/*
 * Builds the skinned report list: the header object loads its background and separator pictures
 * when constructed, OnCreate applies the skin colours and those pictures, and EnableList switches
 * the text colours together with the enabled state.
 */
#include "skin/SkinListCtrl.h"

#include "platform/image/ImageLoader.h"
#include "skin/SkinPaths.h"

// The pictures come from the language-independent core folder, e.g.
// "img3\en\core\list-header.JPG", whatever the language.
CSkinHeaderCtrl::CSkinHeaderCtrl()
    : m_imgBack(LoadPictureCwdOnly(SkinCorePath(kBackgroundFile))),
      m_imgSplit(LoadPictureCwdOnly(SkinCorePath(kSplitFile)))
{
}

void CSkinListCtrl::OnCreate()
{
    CListCtrl::OnCreate();
    SetTextColor(kTextColor);
    SetBkColor(kBackColor);
    SetGridColor(kGridColor);
    SetSelectionColors(kSelBackColor, 0xFFFFFF);
    SetHeaderTextColor(kHeaderTextColor);
    // The member header object was already constructed, so its pictures are loaded by now, or
    // empty when missing.
    SetHeaderImages(m_header.GetBackground(), m_header.GetSplit());
}

void CSkinListCtrl::EnableList(bool bEnable)
{
    EnableWindow(bEnable);
    SetTextColor(bEnable ? kTextColor : kDisabledTextColor);
    SetHeaderTextColor(bEnable ? kHeaderTextColor : kDisabledTextColor);
}
