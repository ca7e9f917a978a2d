// Command line and config file of vantrel-camsim.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "server/HostOptions.h"

namespace {

using namespace camsim;

int Parse(std::vector<const char*> vecArgs, CHostOptions& opt, std::string& strError)
{
    // Prepends the program name as argv[0]. The vector is taken by value, so the caller's list is
    // not changed. The result is 0 on success, 1 on error and 2 for --help, as the tests check.
    vecArgs.insert(vecArgs.begin(), "vantrel-camsim");
    return ParseCommandLine(static_cast<int>(vecArgs.size()), vecArgs.data(), opt, strError);
}

TEST(HostOptions, CommandLineGivesEachCameraItsAddressModelAndFile)
{
    CHostOptions opt;
    std::string strError;
    // Both "--port=4000" and separate-value options are accepted, and the lower-case "qrm"
    // resolves to model QRM.
    ASSERT_EQ(Parse({"--dir", "/tmp/x", "--count", "3", "--base-ip", "127.0.0.254", "--port=4000", "--models",
                     "qrm,QRZ", "--control", "0", "--reboot-ms", "500"},
                    opt, strError),
              0)
        << strError;
    const CCameraConfig c1 = opt.CameraConfig(1);
    const CCameraConfig c3 = opt.CameraConfig(3);
    EXPECT_EQ(c1.strIp, "127.0.0.254");
    EXPECT_EQ(c3.strIp, "127.0.1.0");
    EXPECT_EQ(c1.strModelKey, "QRM");
    EXPECT_EQ(opt.CameraConfig(2).strModelKey, "QRZ");
    EXPECT_EQ(c3.strModelKey, "QRM");
    EXPECT_EQ(c3.uPort, 4000);
    EXPECT_EQ(c3.strStatePath, "/tmp/x/camera-03.state");
    EXPECT_EQ(c3.uRebootMs, 500u);
    EXPECT_EQ(opt.iControlPort, 0);

    EXPECT_EQ(Parse({"--help"}, opt, strError), 2);
    struct Case {
        std::vector<const char*> vecArgs;
        const char* pszError;
    };
    const Case cases[] = {
        {{"--count", "2"}, "--dir is required"},
        {{"--dir", "/tmp/x", "--base-ip", "10.0.0.2"}, "base-ip"},
        {{"--dir", "/tmp/x", "--count", "0"}, "count"},
        {{"--dir", "/tmp/x", "--count", "1025"}, "count"},
        {{"--dir", "/tmp/x", "--models", "QRA,XYZ"}, "unknown model 'XYZ'"},
        {{"--dir", "/tmp/x", "--port", "70000"}, "port"},
        {{"--dir", "/tmp/x", "--colour", "red"}, "unknown option --colour"},
        {{"--dir"}, "needs a value"},
        {{"--dir", "/tmp/x", "--base-ip", "127.255.255.250", "--count", "10"}, "leaves the loopback"},
        {{"stray"}, "unexpected argument"},
    };
    for (const Case& c : cases) {
        CHostOptions o;
        EXPECT_EQ(Parse(c.vecArgs, o, strError), 1) << c.pszError;
        EXPECT_NE(strError.find(c.pszError), std::string::npos) << strError;
    }
    // The largest host: 1024 cameras on consecutive addresses, each with the sockets it listens on.
    CHostOptions big;
    ASSERT_EQ(Parse({"--dir", "/tmp/x", "--count", "1024", "--base-ip", "127.90.0.2"}, big, strError), 0) << strError;
    EXPECT_EQ(big.iCount, kHostMaxCameras);
    EXPECT_EQ(big.CameraConfig(1024).strIp, "127.90.4.1");
    EXPECT_GE(ListenDescriptors(1024), 2 * 1024);
    EXPECT_GT(ComfortableDescriptors(1024), ListenDescriptors(1024));
}

TEST(HostOptions, ConfigFileSetsGlobalsAndCameraSections)
{
    const std::string strPath = "/tmp/vantrel-camsim-config-" + std::to_string(::getpid()) + ".conf";
    // Global keys come first, and a [camera N] section sets values for one camera only. Recordings
    // are comma-separated start/end pairs.
    std::ofstream(strPath) << "# a comment\n"
                              "dir = /tmp/y\n"
                              "count = 2\n"
                              "models = all\n"
                              "[camera 2]\n"
                              "model = QRP\n"
                              "ip = 127.0.5.9\n"
                              "name = Hörsaal 2\n"
                              "record-days = 0\n"
                              "recordings = 2024-05-02T09:15/2024-05-02T09:20, 2024-05-06T23:59/2024-05-07T00:01\n"
                              "sd-card = 0\n";
    CHostOptions opt;
    std::string strError;
    // --count after --config replaces the file's count of 2.
    ASSERT_EQ(Parse({"--config", strPath.c_str(), "--count", "3"}, opt, strError), 0) << strError;
    EXPECT_EQ(opt.iCount, 3);  // later options win
    const CCameraConfig c2 = opt.CameraConfig(2);
    EXPECT_EQ(c2.strModelKey, "QRP");
    EXPECT_EQ(c2.strIp, "127.0.5.9");
    EXPECT_EQ(c2.strName, "Hörsaal 2");
    EXPECT_EQ(c2.iRecordDays, 0);
    EXPECT_EQ(c2.iSdCard, 0);
    ASSERT_EQ(c2.vecSpans.size(), 2u);
    // 09:15 to 09:20 is 300 seconds.
    EXPECT_EQ(c2.vecSpans[0].second - c2.vecSpans[0].first, 300);
    EXPECT_EQ(opt.CameraConfig(3).strModelKey, "QRC");  // "all" in catalogue order

    // Each bad file must fail with an error that starts with the path and a colon. The cases are a
    // section with no number, a wrong section word, a non-numeric count, a 40-character name, a
    // span ending before it starts and a line with no '='.
    for (const char* pszBad : {"[camera]\n", "[cam 2]\n", "count = lots\n", "[camera 1]\nname = " /* too long */
                               "0123456789012345678901234567890123456789\n",
                               "[camera 1]\nrecordings = 2024-05-02T09:15/2024-05-02T09:00\n", "just words\n"}) {
        std::ofstream(strPath) << pszBad;
        CHostOptions o;
        EXPECT_EQ(ReadConfigFile(strPath, o, strError), 1) << pszBad;
        EXPECT_NE(strError.find(strPath + ":"), std::string::npos) << strError;
    }
    // Once the file is removed, reading it also returns 1.
    std::remove(strPath.c_str());
    CHostOptions o;
    EXPECT_EQ(ReadConfigFile(strPath, o, strError), 1);
}

}  // namespace
