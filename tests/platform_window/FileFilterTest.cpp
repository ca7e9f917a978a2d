// Classic filter strings to Qt filters, and what a dialog's choice means.
#include "platform/window/shell/FileFilter.h"

#include <gtest/gtest.h>

namespace {

TEST(FileFilter, ConvertsClassicStringsToQtFilters)
{
    const std::pair<QString, QString> cases[] = {
        {"JPG|*.jpg|PNG|*.png|BMP|*.bmp||", "JPG (*.jpg);;PNG (*.png);;BMP (*.bmp)"},
        {"JPG (*.jpg)|*.jpg|PNG (*.png)|*.png|BMP (*.bmp)|*.bmp||", "JPG (*.jpg);;PNG (*.png);;BMP (*.bmp)"},
        {"Csv file(*.csv)|*.csv||", "Csv file(*.csv)"},
        {QString::fromUtf8("文件 (*.mp4)|*.mp4||"), QString::fromUtf8("文件 (*.mp4)")},
        {"Images|*.jpg;*.jpeg||", "Images (*.jpg *.jpeg)"},
        {"Dat Files (*.dat)|*.dat||", "Dat Files (*.dat)"},
        {"Old (*.txt)|*.log||", "Old (*.txt) (*.log)"},   // brackets that do not match the patterns stay text
        {"A|*.a", "A (*.a)"},                             // missing end marker
        {"", ""},
        {"||", ""},
        {"NoPattern||", ""},
        {"A||B|*.b||", ""},            // the list ends at the first empty part
        {"A|*.a||B|*.b||", "A (*.a)"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(MfcFilterToQt(in), out) << in.toStdString();
}

TEST(FileFilter, CapsTheNumberOfFilters)
{
    QString str;
    for (int i = 0; i < 500; ++i)
        str += QStringLiteral("F%1|*.f%1|").arg(i);
    EXPECT_EQ(ParseMfcFilter(str).size(), size_t(kMaxFileFilters));
}

TEST(FileFilter, SnapshotSaveWithPngChosen)
{
    const auto filters = ParseMfcFilter("JPG|*.jpg|PNG|*.png|BMP|*.bmp||");
    const SFileDialogResult r = DeriveFileResult("/x/y/a", filters, 1, true);
    EXPECT_EQ(r.strExt, ".png");
    EXPECT_EQ(r.strTitle, "a");
    EXPECT_EQ(r.strFolder, "/x/y");
    EXPECT_EQ(r.strPath, "/x/y/a.png");
    EXPECT_EQ(r.iFilterIndex, 2);
}

TEST(FileFilter, ResultsForOtherChoices)
{
    const auto snap = ParseMfcFilter("JPG|*.jpg|PNG|*.png|BMP|*.bmp||");
    // A typed extension is kept; the remembered extension is still the chosen filter's.
    SFileDialogResult r = DeriveFileResult("/x/y/a.jpg", snap, 1, true);
    EXPECT_EQ(r.strPath, "/x/y/a.jpg");
    EXPECT_EQ(r.strTitle, "a");
    EXPECT_EQ(r.strExt, ".png");

    // Open: nothing is added.
    r = DeriveFileResult("/fw/cam.v2.img", ParseMfcFilter("Image file(*.img)|*.img||"), 0, false);
    EXPECT_EQ(r.strPath, "/fw/cam.v2.img");
    EXPECT_EQ(r.strTitle, "cam.v2");
    EXPECT_EQ(r.strFolder, "/fw");

    // Root folder, default extension when the filter has none.
    r = DeriveFileResult("/export", ParseMfcFilter("All|*.*||"), 0, true, "dat");
    EXPECT_EQ(r.strPath, "/export.dat");
    EXPECT_EQ(r.strFolder, "/");
    EXPECT_EQ(r.strExt, ".dat");

    // Nothing chosen.
    r = DeriveFileResult("", snap, 0, true);
    EXPECT_TRUE(r.strPath.isEmpty());
    EXPECT_EQ(r.iFilterIndex, 0);
}

} // namespace
