// One application object for every case, run in a fresh working folder that sees the generated
// skin pictures (img3/) and holds the CSV template; each case keeps its camera files in a folder
// of its own.
#include "DmFixture.h"

#include "platform/window/app/PlatformInit.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <system_error>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    PrepareQtEnvironment();
    QApplication app(argc, argv);
    ApplyApplicationDefaults();

    CTempFolder work;
#ifdef VANTREL_SKIN_ART_DIR
    std::error_code ec;
    std::filesystem::create_directory_symlink(std::string(VANTREL_SKIN_ART_DIR) + "/img3", work.File("img3"), ec);
#endif
    CTempFolder::Write(work.File("import.csv"), kTemplateCsv);
    std::filesystem::current_path(work.Path());
    const int iResult = RUN_ALL_TESTS();
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    return iResult;
}
