// One application object for every case: the frame tests use a real (hidden) window.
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
