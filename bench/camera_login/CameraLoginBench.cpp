// What a session's login costs: SDK_LoginCamera plus the identity reads the client makes after every
// login, one camera after another, against the reference of a bare TCP connect plus one round trip to
// the same camera in the same run. Prints the median of each and their ratio.
//
//   bench_camera_login [--cameras N] [--rounds R] [--steps]       fake cameras on 127.0.0.1
//   bench_camera_login --target 127.0.0.2:3478 [--target ...] [--user U] [--password P] [--rounds R]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FakeCamera.h"
#include "VADevEviRAV.h"
#include "wire/FrameReader.h"
#include "wire/Messages.h"
#include "wire/Payloads.h"

namespace {

using Clock = std::chrono::steady_clock;

// One camera to log in to: dotted IPv4 text and TCP port, passed as they are to inet_pton/connect
// and to SDK_LoginCamera.
struct CTarget {
    std::string strIp;
    int nPort = 0;
};

// With no --target, main fills vecTargets with nCameras fake cameras that accept strUser /
// strPassword; once targets are given, nCameras is not used.
struct COptions {
    int nCameras = 8;
    int nRounds = 25;
    std::vector<CTarget> vecTargets;
    std::string strUser = "admin";
    std::string strPassword = "secret";
    bool bSteps = false;
};

// Milliseconds as a fraction, on the steady clock so changes to the wall clock cannot skew a
// figure.
double _ms_since(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Connect, LOGIN_HELLO, its answer, close: the least a login can cost. Milliseconds, or < 0 on failure.
double _bare_round_trip(const CTarget& target, const std::string& strUser)
{
    // The clock starts before socket(), so creating the socket, connecting, sending and waiting
    // for the answer all count.
    const auto t0 = Clock::now();
    const int iFd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(target.nPort));
    // A bad address text or a refused connect closes any socket that was made and gives -1, which
    // main leaves out of the figures.
    if (iFd < 0 || ::inet_pton(AF_INET, target.strIp.c_str(), &addr.sin_addr) != 1 ||
        ::connect(iFd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
        if (iFd >= 0) {
            ::close(iFd);
        }
        return -1;
    }
    // TCP_NODELAY turns off Nagle's algorithm so the small request frame is sent without
    // coalescing delay.
    int iOne = 1;
    ::setsockopt(iFd, IPPROTO_TCP, TCP_NODELAY, &iOne, sizeof(iOne));
    // The user name goes into a LOGIN_HELLO payload, and EncodeFrame then wraps it behind a
    // request header into vecBytes.
    wire::LoginHello hello;
    hello.strUser = strUser;
    std::vector<uint8_t> vecPayload;
    wire::EncodePayload(hello, vecPayload);
    std::vector<uint8_t> vecBytes;
    wire::EncodeFrame(wire::MakeRequestHeader(wire::MSG_LOGIN_HELLO, 1), vecPayload.data(), vecPayload.size(),
                      vecBytes);
    const ssize_t nSent = ::send(iFd, vecBytes.data(), vecBytes.size(), MSG_NOSIGNAL);
    // A short send counts as no answer; only a complete write goes on to wait for the reply.
    bool bAnswered = nSent == static_cast<ssize_t>(vecBytes.size());
    wire::CFrameReader reader;
    uint8_t abyBuffer[4096];
    // Reads until the reader holds one whole frame. A closed connection (recv 0), a recv error or
    // a Feed result other than WIRE_OK ends the wait as a failure. Only the arrival of a frame is
    // checked, not its content.
    while (bAnswered && !reader.HasFrame()) {
        const ssize_t n = ::recv(iFd, abyBuffer, sizeof(abyBuffer), 0);
        size_t nUsed = 0;
        bAnswered = n > 0 && reader.Feed(abyBuffer, static_cast<size_t>(n), &nUsed) == wire::WIRE_OK;
    }
    ::close(iFd);
    // The close happens before the clock is read, so it is part of the measured time.
    return bAnswered ? _ms_since(t0) : -1;
}

// The steps of a login with its reads, timed one by one when the breakdown is asked for.
constexpr const char* kStepNames[] = {"SDK_LoginCamera",   "SDK_GetNetwork",        "SDK_GetCameraID",
                                      "SDK_GetCameraName", "SDK_GetCameraSN",       "SDK_GetCameraType_Ex",
                                      "SDK_GetDeviceCurrentImageVersion", "SDK_GetCamera_SDCardInfo",
                                      "SDK_GetCameraType"};
// Nine names: index 0 is the login and 1 to 8 are the reads, in the order _login_with_reads makes
// them. StepTimes holds one list per name.
constexpr size_t kSteps = sizeof(kStepNames) / sizeof(kStepNames[0]);
using StepTimes = std::vector<std::vector<double>>;

// Login and the reads made after every login. Milliseconds, or < 0 when the login failed. With
// pSteps, each step's time is added to its list as well.
double _login_with_reads(const CTarget& target, const COptions& options, int& nReadFailures, StepTimes* pSteps)
{
    const auto t0 = Clock::now();
    auto tStep = t0;
    size_t nStep = 0;
    // Each call ends one step. It adds a failure when bFailed is set and, with pSteps, records the
    // time since the previous step (or since t0) under index nStep. The nine calls below match the
    // nine names.
    auto step = [&](bool bFailed) {
        nReadFailures += bFailed ? 1 : 0;
        if (pSteps != nullptr) {
            const auto tNow = Clock::now();
            (*pSteps)[nStep].push_back(std::chrono::duration<double, std::milli>(tNow - tStep).count());
            tStep = tNow;
        }
        ++nStep;
    };
    const int iLogin = SDK_LoginCamera(target.strIp.c_str(), target.nPort, options.strUser.c_str(),
                                       options.strPassword.c_str(), 0, 3000, 0);
    // A handle of 0 or below means no login. Nothing was opened, so there is no logout, and
    // neither the read failures nor the step lists are touched.
    if (iLogin <= 0) {
        return -1;
    }
    step(false);
    NetworkSettings stNet{};
    int iId = 0;
    int iType = 0;
    char szName[SDK_CAMERA_NAME_SIZE];
    char szSerial[SDK_CAMERA_SN_SIZE];
    char szModel[SDK_CAMERA_MODEL_SIZE];
    char szVersion[SDK_IMAGE_VERSION_SIZE];
    unsigned char abySd[2];
    // SDK_GetNetwork counts as failed when it returns 0; the other reads fail when they return 0
    // or less.
    step(SDK_GetNetwork(iLogin, &stNet, 3000) == 0);
    step(SDK_GetCameraID(iLogin, &iId) <= 0);
    step(SDK_GetCameraName(iLogin, szName) <= 0);
    step(SDK_GetCameraSN(iLogin, szSerial) <= 0);
    step(SDK_GetCameraType_Ex(iLogin, szModel) <= 0);
    step(SDK_GetDeviceCurrentImageVersion(iLogin, szVersion) <= 0);
    step(SDK_GetCamera_SDCardInfo(iLogin, abySd) <= 0);
    step(SDK_GetCameraType(iLogin, &iType) <= 0);
    // The total is taken before the logout, so logging out is not part of the figure.
    const double dMs = _ms_since(t0);
    SDK_LogoutCamera(iLogin);
    return dMs;
}

struct CFigures {
    double dMedian = 0;
    double dMin = 0;
    double dMax = 0;
};

// Takes the list by value because it sorts it. For an even count the median is the mean of the two
// middle values: {4, 1, 3, 2} sorts to {1, 2, 3, 4} and gives (2 + 3) / 2 = 2.5. An empty list
// gives all zeros.
CFigures _figures(std::vector<double> vec)
{
    CFigures f;
    if (vec.empty()) {
        return f;
    }
    std::sort(vec.begin(), vec.end());
    const size_t n = vec.size();
    f.dMedian = n % 2 == 1 ? vec[n / 2] : (vec[n / 2 - 1] + vec[n / 2]) / 2;
    f.dMin = vec.front();
    f.dMax = vec.back();
    return f;
}

bool _parse(int argc, char** argv, COptions& options)
{
    // Any unknown word, or an option that needs a value but comes last, fails the whole parse, and
    // main then prints the usage.
    for (int i = 1; i < argc; ++i) {
        const std::string strArg = argv[i];
        const bool bHasValue = i + 1 < argc;
        if (strArg == "--cameras" && bHasValue) {
            // Out-of-range counts are pulled into range rather than refused: --cameras 0 or a
            // non-number becomes 1, and 500 becomes 256.
            options.nCameras = std::clamp(std::atoi(argv[++i]), 1, 256);
        } else if (strArg == "--rounds" && bHasValue) {
            options.nRounds = std::clamp(std::atoi(argv[++i]), 1, 1000);
        } else if (strArg == "--steps") {
            options.bSteps = true;
        } else if (strArg == "--user" && bHasValue) {
            options.strUser = argv[++i];
        } else if (strArg == "--password" && bHasValue) {
            options.strPassword = argv[++i];
        } else if (strArg == "--target" && bHasValue) {
            const std::string strTarget = argv[++i];
            const size_t nColon = strTarget.rfind(':');
            CTarget target;
            target.strIp = strTarget.substr(0, nColon);
            target.nPort = nColon == std::string::npos ? 3478 : std::atoi(strTarget.c_str() + nColon + 1);
            if (target.nPort <= 0 || target.nPort > 65535) {
                return false;
            }
            options.vecTargets.push_back(target);
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    COptions options;
    if (!_parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: %s [--cameras N] [--rounds R] [--target ip:port ...] [--user U] [--password P] [--steps]\n",
                     argv[0]);
        return 2;
    }
    std::vector<std::unique_ptr<camtest::CFakeCamera>> vecFakes;
    if (options.vecTargets.empty()) {
        for (int i = 0; i < options.nCameras; ++i) {
            vecFakes.push_back(std::make_unique<camtest::CFakeCamera>());
            vecFakes.back()->SetAccount(options.strUser, options.strPassword);
            vecFakes.back()->SetWatching(true);
            options.vecTargets.push_back({"127.0.0.1", vecFakes.back()->Port()});
        }
    }

    // One unmeasured pass starts the library's threads and warms the caches.
    int nReadFailures = 0;
    for (const auto& target : options.vecTargets) {
        _bare_round_trip(target, options.strUser);
        _login_with_reads(target, options, nReadFailures, nullptr);
    }
    // Read failures from the warm-up pass are dropped, so the printed count covers only the
    // measured rounds.
    nReadFailures = 0;

    std::vector<double> vecLogin;
    std::vector<double> vecBare;
    StepTimes vecSteps(kSteps);
    int nLoginFailures = 0;
    for (int r = 0; r < options.nRounds; ++r) {
        // For each target the bare round trip runs right before the login, so both figures are
        // sampled in turn against the same camera throughout the run.
        for (const auto& target : options.vecTargets) {
            const double dBare = _bare_round_trip(target, options.strUser);
            const double dLogin = _login_with_reads(target, options, nReadFailures, options.bSteps ? &vecSteps : nullptr);
            // A failed bare trip is simply left out, while a failed login is counted; the two
            // sample counts n can therefore differ.
            if (dBare >= 0) {
                vecBare.push_back(dBare);
            }
            if (dLogin >= 0) {
                vecLogin.push_back(dLogin);
            } else {
                ++nLoginFailures;
            }
        }
    }
    // SDK_Cleanup runs after the last login and before any printing.
    SDK_Cleanup();

    const CFigures login = _figures(vecLogin);
    const CFigures bare = _figures(vecBare);
    std::printf("camera login: %zu cameras x %d rounds, %s\n", options.vecTargets.size(), options.nRounds,
                vecFakes.empty() ? "given cameras" : "fake cameras on 127.0.0.1");
    std::printf("  login + 8 identity reads   median %8.3f ms  (min %.3f, max %.3f, n %zu)\n", login.dMedian,
                login.dMin, login.dMax, vecLogin.size());
    std::printf("  TCP connect + 1 round trip median %8.3f ms  (min %.3f, max %.3f, n %zu)\n", bare.dMedian,
                bare.dMin, bare.dMax, vecBare.size());
    // With no successful bare trip the median is 0, and the ratio line is skipped.
    if (bare.dMedian > 0) {
        std::printf("  ratio login / bare round trip: %.2f\n", login.dMedian / bare.dMedian);
    }
    if (options.bSteps) {
        std::printf("  steps (median ms):\n");
        for (size_t i = 0; i < kSteps; ++i) {
            std::printf("    %-34s %8.3f\n", kStepNames[i], _figures(vecSteps[i]).dMedian);
        }
    }
    if (nLoginFailures > 0 || nReadFailures > 0) {
        std::printf("  failures: %d logins, %d reads\n", nLoginFailures, nReadFailures);
    }
    // Exit status is 1 only when not one login succeeded. Failed reads or some failed logins still
    // exit 0, and the failures line is printed.
    return vecLogin.empty() ? 1 : 0;
}
