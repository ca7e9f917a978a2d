// vantrel-shot: builds one named screen offscreen, lets it settle and saves it as a PNG.
// Exit codes: 0 saved / listed, 1 bad command line, 2 unknown screen, 3 not saved.
#include "ShotOptions.h"

#include "platform/window/MessageQueue.h"
#include "platform/window/Wnd.h"
#include "platform/window/app/PlatformInit.h"
#include "platform/window/app/ScreenRegistry.h"

#include <QImage>
#include <QPixmap>

#include <cstdio>

int main(int argc, char** argv)
{
    // Offscreen, unless an offscreen set-up was asked for (a screen size through its config file).
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QStringLiteral("offscreen")))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    auto pApp = PlatformInit(argc, argv);

    SShotOptions opt;
    QString strError;
    if (ParseShotOptions(QApplication::arguments().mid(1), opt, strError) != 0) {
        std::fprintf(stderr, "%s\n", qPrintable(strError));
        return 1;
    }
    if (opt.bList) {
        for (const std::string& name : ListScreens())
            std::printf("%s\n", name.c_str());
        return 0;
    }

    std::unique_ptr<CWnd> pWnd = CreateScreen(opt.strScreen.toStdString(), opt.iLang);
    if (!pWnd || !pWnd->GetWidget()) {
        std::fprintf(stderr, "unknown screen '%s' (see --list)\n", qPrintable(opt.strScreen));
        return 2;
    }
    if (opt.size.isValid()) {
        const QRect rc = pWnd->GetWindowRect();
        pWnd->MoveWindow(rc.x(), rc.y(), opt.size.width(), opt.size.height());
    }
    pWnd->ShowWindow(SW_SHOW);
    // Let start-up timers and queued work run once before the picture is taken.
    WaitPumping([] { return false; }, 10, 300);
    const QImage img = pWnd->GetWidget() ? pWnd->GetWidget()->grab().toImage() : QImage();
    pWnd->DestroyWindow();
    if (img.isNull() || !img.save(opt.strOut, "PNG")) {
        std::fprintf(stderr, "could not save %s\n", qPrintable(opt.strOut));
        return 3;
    }
    std::printf("%s: %dx%d -> %s\n", qPrintable(opt.strScreen), img.width(), img.height(), qPrintable(opt.strOut));
    return 0;
}
