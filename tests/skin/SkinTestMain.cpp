// One application object for the skinned-control and skin-art cases.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/window/app/PlatformInit.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  PrepareQtEnvironment();
  QApplication app(argc, argv);
  ApplyApplicationDefaults();
  return RUN_ALL_TESTS();
}
