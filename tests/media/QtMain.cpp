// One application object for the window layer's media tests; widgets need it on the main thread.
#include "QtTestMain.h"

int main(int argc, char** argv)
{
    return testsupport::RunQtTests(argc, argv);
}
