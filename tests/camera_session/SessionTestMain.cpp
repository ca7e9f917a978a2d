// One application object for every case: the frame tests use a real (hidden) window.
#include "QtTestMain.h"

int main(int argc, char** argv)
{
    return testsupport::RunQtTests(argc, argv);
}
