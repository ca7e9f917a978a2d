// One application object for every case; widgets need it on the main thread.
#include "QtTestMain.h"

int main(int argc, char** argv)
{
    return testsupport::RunQtTests(argc, argv);
}
