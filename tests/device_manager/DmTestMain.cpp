// One application object for every case, run in a fresh working folder that sees the generated
// skin pictures (img3/) and holds the CSV template; each case keeps its camera files in a folder
// of its own.
#include "DmFixture.h"
#include "QtTestMain.h"

int main(int argc, char** argv)
{
    return testsupport::RunQtTestsInWorkFolder(argc, argv, [](const CTempFolder& work) {
        CTempFolder::Write(work.File("import.csv"), kTemplateCsv);
    });
}
