// The pictures the build paints into bin/img3 agree with the skin table, and every button strip
// shows its states visibly apart.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <cmath>
#include <string>

#include "skin/SkinPaths.h"
#include "skin/SkinTable.h"

namespace {

#ifdef VANTREL_SKIN_ART_DIR
// Builds the absolute path of a row's picture in one language folder: SkinPathFor's "\"-separated
// relative path, switched to "/", placed under the art folder the build passes in
// VANTREL_SKIN_ART_DIR.
QString ArtFile(const SkinImageRow& row, int iLanguage) {
  const QString strRelative = QString::fromStdString(SkinPathFor(iLanguage, row.m_pszFolder, row.m_pszName))
                                  .replace(QLatin1Char('\\'), QLatin1Char('/'));
  return QStringLiteral(VANTREL_SKIN_ART_DIR "/") + strRelative;
}

// Mean absolute difference per channel between two frames of a strip.
double FrameDifference(const QImage& image, int iFrameWidth, int a, int b) {
  // Sums the absolute per-channel differences of matching pixels in frames a and b, then divides
  // by the number of channel samples, 3 * width * height. For example, two frames that differ only
  // by 60 in red give 60 per pixel and a mean of 20.
  double dSum = 0.0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < iFrameWidth; ++x) {
      const QRgb p = image.pixel(a * iFrameWidth + x, y);
      const QRgb q = image.pixel(b * iFrameWidth + x, y);
      dSum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
    }
  }
  return dSum / (3.0 * iFrameWidth * image.height());
}
#endif

// A file must exist in exactly the language folders the row claims, and each file that exists must
// be a JPEG of the row's width and height. The 449 is the 218 Chinese plus 231 English folder
// files that SkinTableTest counts.
TEST(SkinArt, EveryPictureExistsWithTheTableSize) {
#ifndef VANTREL_SKIN_ART_DIR
  GTEST_SKIP() << "the skin art is not built in this tree";
#else
  int iFiles = 0;
  for (const SkinImageRow& row : SkinRows()) {
    for (int iLanguage : {kLanguageChinese, kLanguageEnglish}) {
      const QString strFile = ArtFile(row, iLanguage);
      EXPECT_EQ(QFileInfo::exists(strFile), row.InLanguageFolder(iLanguage)) << strFile.toStdString();
      if (!row.InLanguageFolder(iLanguage)) {
        continue;
      }
      QImageReader reader(strFile);
      EXPECT_EQ(reader.format(), QByteArray("jpeg")) << strFile.toStdString();
      EXPECT_EQ(reader.size(), QSize(row.m_iWidth, row.m_iHeight)) << strFile.toStdString();
      ++iFiles;
    }
  }
  EXPECT_EQ(iFiles, 449);
#endif
}

TEST(SkinArt, ButtonStatesLookDifferent) {
#ifndef VANTREL_SKIN_ART_DIR
  GTEST_SKIP() << "the skin art is not built in this tree";
#else
  // A mean difference at or below this counts as the same picture.
  constexpr double kVisible = 1.0;  // mean difference, in levels of 255
  for (const SkinImageRow& row : SkinRows()) {
    // Only strips with hover and pressed faces are checked here. Load indicators are checked by
    // LoadLevelsLookDifferent, which compares neighbouring levels instead.
    if (row.m_iFrames < 3 || row.m_eKind == SkinKind::LoadIndicator) {
      continue;
    }
    // One copy of each row is enough: the Chinese folder when the row has one, otherwise the
    // English folder.
    const int iLanguage = row.InLanguageFolder(kLanguageChinese) ? kLanguageChinese : kLanguageEnglish;
    const QImage image(ArtFile(row, iLanguage));
    ASSERT_FALSE(image.isNull()) << row.m_pszName;
    const int w = row.FrameWidth();
    SCOPED_TRACE(std::string(row.m_pszFolder) + row.m_pszName);
    EXPECT_GT(FrameDifference(image, w, 0, 1), kVisible) << "hover";
    EXPECT_GT(FrameDifference(image, w, 0, 2), kVisible) << "pressed";
    EXPECT_GT(FrameDifference(image, w, 1, 2), kVisible) << "hover against pressed";
    if (row.m_iFrames >= 4) {
      EXPECT_GT(FrameDifference(image, w, 0, 3), kVisible) << "disabled";
    }
  }
#endif
}

TEST(SkinArt, LoadLevelsLookDifferent) {
#ifndef VANTREL_SKIN_ART_DIR
  GTEST_SKIP() << "the skin art is not built in this tree";
#else
  // Each of these three strips must change visibly at every step from one level to the next, from
  // frames 0-1 through the last pair.
  for (const char* pszName : {"net-utilization-en.jpg", "cpu-utilization-en.jpg", "ram-utilization-en.jpg"}) {
    const SkinImageRow* pRow = SkinFind("", pszName);
    ASSERT_NE(pRow, nullptr);
    const QImage image(ArtFile(*pRow, kLanguageEnglish));
    ASSERT_FALSE(image.isNull()) << pszName;
    for (int i = 1; i < pRow->m_iFrames; ++i) {
      EXPECT_GT(FrameDifference(image, pRow->FrameWidth(), i - 1, i), 1.0) << pszName << " level " << i;
    }
  }
#endif
}

}  // namespace
