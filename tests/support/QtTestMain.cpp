/*
 * Each entry point parses the test flags, prepares the platform, builds one QApplication, applies
 * the program's defaults and then runs the tests; the work-folder variant runs them from a fresh
 * temporary folder.
 */
#include "QtTestMain.h"

#include "TempFolder.h"

#include "platform/window/app/PlatformInit.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

namespace {

int _run(int argc, char** argv, const std::function<int()>& fnRun)
{
    ::testing::InitGoogleTest(&argc, argv);
    PrepareQtEnvironment();
    QApplication app(argc, argv);
    ApplyApplicationDefaults();
    return fnRun();
}

}  // namespace

int RunQtTests(int argc, char** argv)
{
    return _run(argc, argv, [] { return RUN_ALL_TESTS(); });
}

int RunQtTestsInWorkFolder(int argc, char** argv, const std::function<void(const CTempFolder&)>& fnPrepare)
{
    return _run(argc, argv, [&] {
        CTempFolder work;
#ifdef VANTREL_SKIN_ART_DIR
        std::error_code ec;
        // A failure lands in ec instead of throwing, and the tests then run without img3.
        std::filesystem::create_directory_symlink(std::string(VANTREL_SKIN_ART_DIR) + "/img3", work.File("img3"), ec);
#endif
        if (fnPrepare)
            fnPrepare(work);
        std::filesystem::current_path(work.Path());
        const int iResult = RUN_ALL_TESTS();
        // Leaves the folder before work is removed at the end of the lambda.
        std::filesystem::current_path(std::filesystem::temp_directory_path());
        return iResult;
    });
}

}  // namespace testsupport
