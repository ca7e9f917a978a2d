// vantrel-skingen: paints every skin picture of the table into <out-dir>/img3/cn/... and
// <out-dir>/img3/en/... as JPEG files, or renders a contact sheet of them for review.
//
//   vantrel-skingen <out-dir>
//   vantrel-skingen --sheet <file.png> [--filter <text>] [--lang cn|en] [--zoom <n>] [--crop <x> <y> <w> <h>]
//   vantrel-skingen --mock <file.png> [--lang cn|en] [--crop <x> <y> <w> <h>] [--zoom <n>]

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageWriter>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Art.h"
#include "Mock.h"
#include "Sheet.h"
#include "Text.h"
#include "skin/SkinPaths.h"
#include "skin/SkinTable.h"

namespace {

// Quality for every JPEG that WriteAll writes; QImageWriter takes values from 0 to 100.
constexpr int kJpegQuality = 92;

int Usage() {
  std::fprintf(stderr,
               "usage: vantrel-skingen <out-dir>\n"
               "       vantrel-skingen --sheet <file.png> [--filter <text>] [--lang cn|en] [--zoom <n>] [--crop <x> <y> <w> <h>]\n"
               "       vantrel-skingen --mock <file.png> [--lang cn|en] [--crop <x> <y> <w> <h>] [--zoom <n>]\n");
  // 64 is the exit status main returns for every malformed command line.
  return 64;
}

// Only warns and never stops the run; the two families are matched by their exact names.
void WarnAboutFonts() {
  const QStringList families = QFontDatabase::families();
  for (const char* pszFamily : {"Noto Sans CJK SC", "DejaVu Sans"}) {
    if (!families.contains(QString::fromLatin1(pszFamily))) {
      std::fprintf(stderr, "vantrel-skingen: font \"%s\" is not installed; captions use a substitute\n", pszFamily);
    }
  }
}

// Returns 0 on success, 2 when a folder or file cannot be written.
int WriteAll(const QString& strOutDir) {
  int iCn = 0;
  int iEn = 0;
  for (const SkinImageRow& row : SkinRows()) {
    // A row can be painted once per language; InLanguageFolder decides which of the two language
    // folders it belongs to.
    for (int iLanguage : {kLanguageChinese, kLanguageEnglish}) {
      if (!row.InLanguageFolder(iLanguage)) {
        continue;
      }
      // Any backslashes the table path holds become slashes, so QDir and QFileInfo split the path
      // the same way on every platform.
      const QString strRelative =
          QString::fromStdString(SkinPathFor(iLanguage, row.m_pszFolder, row.m_pszName)).replace(QLatin1Char('\\'), QLatin1Char('/'));
      const QString strFile = strOutDir + QLatin1Char('/') + strRelative;
      // mkpath creates every missing parent folder and also succeeds when the folder already
      // exists.
      if (!QDir().mkpath(QFileInfo(strFile).absolutePath())) {
        std::fprintf(stderr, "vantrel-skingen: cannot create the folder of %s\n", strFile.toUtf8().constData());
        return 2;
      }
      const QImage image = PaintRow(row, iLanguage);
      QImageWriter writer(strFile, "jpeg");
      writer.setQuality(kJpegQuality);
      writer.setOptimizedWrite(true);
      // A null picture counts as a write failure; the run stops at the first failure, and files
      // written before it stay on disk.
      if (image.isNull() || !writer.write(image)) {
        std::fprintf(stderr, "vantrel-skingen: cannot write %s: %s\n", strFile.toUtf8().constData(),
                     writer.errorString().toUtf8().constData());
        return 2;
      }
      (iLanguage == kLanguageChinese ? iCn : iEn) += 1;
    }
  }
  std::printf("vantrel-skingen: %d pictures (cn %d, en %d) in %s/img3\n", iCn + iEn, iCn, iEn,
              strOutDir.toUtf8().constData());
  // The overflow count is only reported and does not change the exit status.
  if (OverflowCount() > 0) {
    std::printf("vantrel-skingen: %d captions were too wide for their faces\n", OverflowCount());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A platform the caller already set is kept; the variable must be set before QGuiApplication is
  // built, because the platform is chosen then.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
    qputenv("QT_QPA_PLATFORM", "offscreen");  // no display needed at build time
  }
  QGuiApplication app(argc, argv);
  WarnAboutFonts();

  QString strSheet;
  QString strMock;
  QString strFilter;
  QString strOutDir;
  bool bCn = true;
  bool bEn = true;
  int iZoom = 1;
  QRect crop;
  // An option that needs a value matches only while that value is still on the command line, so a
  // trailing "--zoom" falls through to Usage; "--crop" needs all four numbers.
  for (int i = 1; i < argc; ++i) {
    const char* pszArg = argv[i];
    const bool bHasValue = i + 1 < argc;
    if (std::strcmp(pszArg, "--sheet") == 0 && bHasValue) {
      strSheet = QString::fromLocal8Bit(argv[++i]);
    } else if (std::strcmp(pszArg, "--mock") == 0 && bHasValue) {
      strMock = QString::fromLocal8Bit(argv[++i]);
    } else if (std::strcmp(pszArg, "--crop") == 0 && i + 4 < argc) {
      // atoi yields 0 for text that is not a number, so a bad crop value becomes 0 instead of an
      // error.
      crop = QRect(std::atoi(argv[i + 1]), std::atoi(argv[i + 2]), std::atoi(argv[i + 3]), std::atoi(argv[i + 4]));
      i += 4;
    } else if (std::strcmp(pszArg, "--filter") == 0 && bHasValue) {
      strFilter = QString::fromLocal8Bit(argv[++i]);
    } else if (std::strcmp(pszArg, "--lang") == 0 && bHasValue) {
      const char* pszLang = argv[++i];
      // Each "--lang" replaces the last one, so the final occurrence decides.
      bCn = std::strcmp(pszLang, "cn") == 0;
      bEn = std::strcmp(pszLang, "en") == 0;
      if (!bCn && !bEn) {
        return Usage();
      }
    } else if (std::strcmp(pszArg, "--zoom") == 0 && bHasValue) {
      iZoom = std::atoi(argv[++i]);
      if (iZoom < 1 || iZoom > 8) {
        return Usage();
      }
    } else if (pszArg[0] != '-' && strOutDir.isEmpty()) {
      strOutDir = QString::fromLocal8Bit(pszArg);
    } else {
      return Usage();
    }
  }
  // "--mock" wins over "--sheet", and both ignore any output folder.
  if (!strMock.isEmpty()) {
    // The mockup uses one language, which is English only when "--lang en" was given.
    return WriteMockups(strMock, bEn && !bCn ? kLanguageEnglish : kLanguageChinese, crop, iZoom);
  }
  if (!strSheet.isEmpty()) {
    const int iResult = WriteContactSheet(strSheet, strFilter, bCn, bEn, iZoom, crop);
    // WriteContactSheet returns 1 when the filter matched nothing, and that value is also the exit
    // status.
    if (iResult == 1) {
      std::fprintf(stderr, "vantrel-skingen: no picture matches \"%s\"\n", strFilter.toUtf8().constData());
    }
    return iResult;
  }
  if (strOutDir.isEmpty()) {
    return Usage();
  }
  return WriteAll(strOutDir);
}
