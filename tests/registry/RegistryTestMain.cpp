// One application object for every case (the device manager tab is a window).
#include "platform/window/app/PlatformInit.h"

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    PrepareQtEnvironment();
    QApplication app(argc, argv);
    ApplyApplicationDefaults();
    return RUN_ALL_TESTS();
}
