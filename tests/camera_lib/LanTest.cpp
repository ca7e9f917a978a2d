// LAN targets from the settings file and the environment, and the login-less LAN calls against fake
// cameras on loopback.
#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "FakeLanCamera.h"
#include "LanSettings.h"
#include "TestSupport.h"
#include "wire/Messages.h"
#include "wire/Text.h"

using namespace camtest;
using vadev::CLanConfig;

namespace {

// Turns the resolved endpoints into "address:port" strings, in the order ResolveLanTargets returns
// them, so tests can compare whole lists.
std::vector<std::string> _targets(const CLanConfig& config, const char* pszEnv)
{
    std::vector<std::string> vec;
    for (const auto& ep : vadev::ResolveLanTargets(config, pszEnv)) {
        vec.push_back(ep.address().to_string() + ":" + std::to_string(ep.port()));
    }
    return vec;
}

}  // namespace

// With default settings and no environment value the test expects 254 targets, .1 through .254 of
// the loopback range, all on port 3478.
TEST(LanTargets, DefaultIsTheLoopbackRangeAtTheDiscoveryPort)
{
    const auto vec = _targets(CLanConfig{}, nullptr);
    ASSERT_EQ(vec.size(), 254u);
    EXPECT_EQ(vec.front(), "127.0.0.1:3478");
    EXPECT_EQ(vec.back(), "127.0.0.254:3478");
}

TEST(LanTargets, SettingsAddTargetsAndOnlyAPermissionLetsNonLoopbackThrough)
{
    // The [other] section's targets line and the bogus key must not count, and both targets lines
    // in [LAN] add to the list. The range 2-4 expands to three addresses on the section's port
    // 5000, the explicit :4000 keeps its own port, and the default targets are off.
    const CLanConfig config = vadev::ParseLanConfig(
        "; camera library\n[other]\ntargets = 127.0.0.9\n[LAN]\ndefault_targets = 0\n"
        "targets = 127.0.0.2-4, 127.0.0.40:4000\ntargets = 192.168.1.20 ; refused\nport = 5000\nbogus = 1\n");
    EXPECT_FALSE(config.bDefaultTargets);
    EXPECT_FALSE(config.bAllowNonLoopback);
    EXPECT_EQ(config.wPort, 5000);
    EXPECT_EQ(_targets(config, nullptr),
              (std::vector<std::string>{"127.0.0.2:5000", "127.0.0.3:5000", "127.0.0.4:5000", "127.0.0.40:4000"}));

    CLanConfig allowed = config;
    allowed.bAllowNonLoopback = true;
    EXPECT_EQ(_targets(allowed, nullptr).back(), "192.168.1.20:5000");
}

TEST(LanTargets, EnvironmentReplacesTargetsButNotTheLoopbackRule)
{
    CLanConfig config;
    config.strTargets = "127.0.0.50";
    EXPECT_EQ(_targets(config, "127.0.0.1:4100, 10.0.0.7, 127.0.0.1:4100"),
              (std::vector<std::string>{"127.0.0.1:4100"}));
    // An empty environment value yields no targets at all, rather than falling back to the
    // settings.
    EXPECT_TRUE(_targets(config, "").empty());
}

TEST(LanTargets, BadEntriesAreRefusedOneByOne)
{
    std::vector<asio::ip::udp::endpoint> vec;
    const int nRefused = vadev::ParseLanTargets(
        "127.0.0.1:0 127.0.0.1:70000 127.0.0.300 127.0.0.9-3 hostname 0.0.0.0 224.0.0.1 127.0.0.7 ;;, 127.0.0.8-x",
        3478, true, vec);
    EXPECT_EQ(nRefused, 8);
    ASSERT_EQ(vec.size(), 1u);
    EXPECT_EQ(vec[0].address().to_string(), "127.0.0.7");

    vec.clear();
    // This range spans 256 × 256 = 65536 addresses; it is refused as one entry and none of its
    // addresses is added.
    EXPECT_EQ(vadev::ParseLanTargets("127.0.0.0-127.0.255.255", 3478, false, vec), 1) << "above the target cap";
    EXPECT_TRUE(vec.empty());
}

namespace {

// Collects what the library's LAN callbacks deliver, with pUser carrying the sink. The test reads
// the lists while callbacks may still arrive, so every list is guarded by the one mutex.
struct CLanSink {
    std::mutex lock;
    std::vector<LanSearchResult> vecResults;
    std::vector<LanNetworkInfo> vecNet;
    std::vector<WifiReply> vecWifi;

    static void OnResult(const LanSearchResult* p, void* pUser)
    {
        auto* pSelf = static_cast<CLanSink*>(pUser);
        std::lock_guard<std::mutex> guard(pSelf->lock);
        pSelf->vecResults.push_back(*p);
    }
    static void OnNet(const LanNetworkInfo* p, void* pUser)
    {
        auto* pSelf = static_cast<CLanSink*>(pUser);
        std::lock_guard<std::mutex> guard(pSelf->lock);
        pSelf->vecNet.push_back(*p);
    }
    static void OnWifi(const WifiReply* p, void* pUser)
    {
        auto* pSelf = static_cast<CLanSink*>(pUser);
        std::lock_guard<std::mutex> guard(pSelf->lock);
        pSelf->vecWifi.push_back(*p);
    }
    // Size under the lock, for use inside WaitFor predicates.
    size_t Results()
    {
        std::lock_guard<std::mutex> guard(lock);
        return vecResults.size();
    }
};

}  // namespace

// Two fake cameras are the only targets. Searches and serial-keyed requests must reach both
// cameras, and answers from the rogue socket must not reach the callbacks.
TEST(LanCalls, SearchAndLoginLessRequestsReachOnlyTheConfiguredCameras)
{
    CFakeLanCamera cameraA("SN-A", 11);
    CFakeLanCamera cameraB("SN-B", 12);
    cameraA.SetRogue(true);  // every answer also comes from a socket that is no target
    const std::string strTargets = cameraA.Target() + "," + cameraB.Target();
    // The environment list makes the two fake cameras the only targets, and pointing the settings
    // path at a file that does not exist keeps any local settings file from adding others.
    setenv("VANTREL_LAN_TARGETS", strTargets.c_str(), 1);
    setenv("VANTREL_CAMERA_LIB_INI", "/nonexistent/camera-lib.ini", 1);

    CLanSink sink;
    EXPECT_EQ(SDK_SendSearch(), SDK_ERR_NO_LOGIN);
    // Before the LAN login a search is refused; the login then registers the result callback with
    // &sink as its user pointer.
    ASSERT_GT(SDK_LoginLAN(&CLanSink::OnResult, &sink, 3, 0), 0);
    ASSERT_GT(SDK_CallbackGetNetParam(&CLanSink::OnNet, &sink), 0);
    ASSERT_GT(SDK_SetCallbackGetWifi(&CLanSink::OnWifi, &sink), 0);
    ASSERT_GT(SDK_SendSearch(), 0);
    // Waits for both cameras' results, then gives the rogue copies 200 ms more to arrive, so an
    // exact count of two shows they were dropped rather than not yet sent.
    ASSERT_TRUE(CFakeCamera::WaitFor([&] { return sink.Results() >= 2; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    {
        std::lock_guard<std::mutex> guard(sink.lock);
        ASSERT_EQ(sink.vecResults.size(), 2u) << "the rogue copies are ignored";
        std::set<std::string> setSerials;
        for (const auto& r : sink.vecResults) {
            setSerials.insert(wire::ReadTextCopy(r.szSerial));
        }
        EXPECT_EQ(setSerials, (std::set<std::string>{"SN-A", "SN-B"}));
    }

    // Keyed requests reach every target; only the camera with that serial number answers.
    LanNetworkInfo stKey{};
    // The key's serial SN-B picks the camera: the request still goes to both targets, and camera A
    // stays silent because the serial is not its own.
    wire::WriteText(stKey.szSerial, "SN-B");
    ASSERT_GT(SDK_GetNetWorkInfo_UnBlock(&stKey), 0);
    WifiReply stWifiKey{};
    wire::WriteText(stWifiKey.szSerial, "SN-B");
    ASSERT_GT(SDK_GetWifi_UnBlock(&stWifiKey), 0);
    ASSERT_TRUE(CFakeCamera::WaitFor([&] {
        std::lock_guard<std::mutex> guard(sink.lock);
        return !sink.vecNet.empty() && !sink.vecWifi.empty();
    }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    {
        std::lock_guard<std::mutex> guard(sink.lock);
        ASSERT_EQ(sink.vecNet.size(), 1u);
        ASSERT_EQ(sink.vecWifi.size(), 1u);
        EXPECT_EQ(wire::ReadTextCopy(sink.vecNet[0].szSerial), "SN-B");
        EXPECT_EQ(sink.vecNet[0].dwIp, 0x7F000001u);
        EXPECT_EQ(sink.vecWifi[0].dwApCount, 2u);
        EXPECT_EQ(wire::ReadTextCopy(sink.vecWifi[0].astAp[1].szName), "corridor");
        EXPECT_EQ(sink.vecWifi[0].astAp[2].byQuality, 0) << "entries not sent read as zero";
    }
    // Camera A counted the network read once although it did not answer, which shows the keyed
    // request went to every target.
    EXPECT_EQ(cameraA.Requests(wire::MSG_LAN_NET_GET), 1);

    LanNetworkInfo stSet = stKey;
    stSet.iConnType = 2;
    stSet.dwIp = 0x7F000063u;
    // stSet starts as a copy of the key, so it carries SN-B and only camera B stores it; WaitFor
    // polls B's stored record until the new address shows up.
    ASSERT_GT(SDK_SetNetWorkInfo_UnBlock(&stSet), 0);
    EXPECT_TRUE(CFakeCamera::WaitFor([&] { return cameraB.LastNetworkSet().dwIp == 0x7F000063u; }));

    // After the logout nothing more arrives and the calls need a new LAN login.
    ASSERT_GT(SDK_LogoutLAN(), 0);
    // The result count is taken after the logout. Searches and keyed requests are then refused, a
    // second logout fails, and 100 ms later no further search result has arrived.
    const size_t nBefore = sink.Results();
    EXPECT_EQ(SDK_SendSearch(), SDK_ERR_NO_LOGIN);
    EXPECT_EQ(SDK_GetNetWorkInfo_UnBlock(&stKey), SDK_ERR_NO_LOGIN);
    EXPECT_LE(SDK_LogoutLAN(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(sink.Results(), nBefore);
    // Clears the callbacks that still hold &sink, a local that goes away with the test, and drops
    // the target list so later tests start without it.
    SDK_CallbackGetNetParam(nullptr, nullptr);
    SDK_SetCallbackGetWifi(nullptr, nullptr);
    unsetenv("VANTREL_LAN_TARGETS");
}
