/*
 * Builds the QApplication between the two set-up steps, because Qt reads the scaling variables
 * only while the application object is made.
 */
#include "platform/window/app/PlatformInit.h"

#include "platform/window/Fonts.h"

#include <QByteArray>

void PrepareQtEnvironment()
{
    qputenv("QT_ENABLE_HIGHDPI_SCALING", QByteArrayLiteral("0"));
    qputenv("QT_SCALE_FACTOR", QByteArrayLiteral("1"));
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qunsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
}

void ApplyApplicationDefaults() { QApplication::setFont(MakeFont(12)); }

std::unique_ptr<QApplication> PlatformInit(int& argc, char** argv)
{
    PrepareQtEnvironment();
    auto pApp = std::make_unique<QApplication>(argc, argv);
    // The font is set after construction, since application-wide settings need a QApplication to
    // exist.
    ApplyApplicationDefaults();
    return pApp;
}
