// One application object for every case of the video grid tests (offscreen, no scaling, English).
#include "platform/window/app/PlatformInit.h"
#include "skin/SkinPaths.h"

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    PrepareQtEnvironment();
    QApplication app(argc, argv);
    ApplyApplicationDefaults();
    SetLanguage(kLanguageEnglish);   // the cases that want Chinese set it themselves
    return RUN_ALL_TESTS();
}
