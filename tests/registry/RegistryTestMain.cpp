// One application object for every case (the device manager tab is a window).
#include "QtTestMain.h"

int main(int argc, char** argv)
{
    return testsupport::RunQtTests(argc, argv);
}
