// One application object for the window layer's media tests; widgets need it on the main thread.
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
