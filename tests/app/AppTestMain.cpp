// One application object for every case, run in a fresh working folder that sees the generated
// skin pictures (img3/) and nothing else.
#include "QtTestMain.h"

int main(int argc, char** argv)
{
    return testsupport::RunQtTestsInWorkFolder(argc, argv);
}
