#pragma once
// CSkinListCtrl: the report list with the skinned header. CSkinHeaderCtrl holds the two header
// pictures, "img3\en\core\list-header.JPG" (background) and "img3\en\core\list-header-split.JPG"
// (column separator), loaded once when it is constructed, from the current directory only; without
// them the header is drawn plain. Cells use the skin's list text colour (the disabled one while the list
// is disabled through EnableList).

#include "platform/window/controls/ListCtrl.h"

#include <QImage>

class CSkinHeaderCtrl {
public:
    CSkinHeaderCtrl();

    const QImage& GetBackground() const { return m_imgBack; }
    const QImage& GetSplit() const { return m_imgSplit; }
    bool IsSkinned() const { return !m_imgBack.isNull(); }

    static constexpr const char* kBackgroundFile = "list-header.JPG";
    static constexpr const char* kSplitFile = "list-header-split.JPG";

private:
    QImage m_imgBack;
    QImage m_imgSplit;
};

class CSkinListCtrl : public CListCtrl {
public:
    CSkinListCtrl() = default;

    const CSkinHeaderCtrl& GetHeaderCtrl() const { return m_header; }

    // Skin colours of the lists.
    static constexpr QRgb kTextColor = 0xF2F2F2;
    static constexpr QRgb kHeaderTextColor = 0xC6C6C6;
    static constexpr QRgb kBackColor = 0x1B1D21;
    static constexpr QRgb kGridColor = 0x707070;
    static constexpr QRgb kSelBackColor = 0x19649A;
    // Texts of controls that are disabled (the skin's disabled button captions use it too).
    static constexpr QRgb kDisabledTextColor = 0x6A6F78;

    // Enables or disables the list; while disabled its header and cell texts take the disabled
    // text colour, so the list looks as unavailable as the buttons beside it.
    void EnableList(bool bEnable);

protected:
    void OnCreate() override;

private:
    CSkinHeaderCtrl m_header;
};
