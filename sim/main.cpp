// vantrel-camsim: hosts virtual PTZ cameras on loopback addresses until SIGINT or SIGTERM.
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "media/SnapshotTool.h"
#include "model/ModelCatalog.h"
#include "server/HostOptions.h"
#include "server/SimHost.h"

namespace {

// Raises the soft limit of open files as far as the hard limit allows. 0 when the cameras can all
// listen (a warning when connections may run short), 1 when they cannot (the message says why).
int _raise_file_limit(int iCount)
{
    struct rlimit lim {};
    if (getrlimit(RLIMIT_NOFILE, &lim) != 0) {
        return 0;   // nothing known; the cameras report a socket that cannot be opened
    }
    const rlim_t want = static_cast<rlim_t>(camsim::ComfortableDescriptors(iCount));
    if (lim.rlim_cur != RLIM_INFINITY && lim.rlim_cur < want) {
        struct rlimit raised = lim;
        raised.rlim_cur = (lim.rlim_max == RLIM_INFINITY || lim.rlim_max > want) ? want : lim.rlim_max;
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0) {
            lim = raised;
        }
    }
    if (lim.rlim_cur == RLIM_INFINITY) {
        return 0;
    }
    const auto need = static_cast<rlim_t>(camsim::ListenDescriptors(iCount));
    if (lim.rlim_cur < need) {
        std::fprintf(stderr,
                     "vantrel-camsim: %d cameras need about %llu open files to listen, but the limit is %llu "
                     "(hard limit %llu); raise it (ulimit -n) or start fewer cameras per process\n",
                     iCount, static_cast<unsigned long long>(need), static_cast<unsigned long long>(lim.rlim_cur),
                     static_cast<unsigned long long>(lim.rlim_max));
        return 1;
    }
    if (lim.rlim_cur < want) {
        std::fprintf(stderr,
                     "vantrel-camsim: open files limited to %llu; %d cameras listen, but connections beyond "
                     "about %llu will be refused\n",
                     static_cast<unsigned long long>(lim.rlim_cur), iCount,
                     static_cast<unsigned long long>(lim.rlim_cur - need));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (camsim::WantsSnapshot(argc, argv)) {
        return camsim::RunSnapshot(argc, argv);
    }
    camsim::CHostOptions opt;
    std::string strError;
    const int r = camsim::ParseCommandLine(argc, argv, opt, strError);
    if (r == 2) {
        std::fputs(camsim::UsageText(), stdout);
        std::printf("models: %s\n", camsim::ModelKeyList().c_str());
        return 0;
    }
    if (r != 0) {
        std::fprintf(stderr, "vantrel-camsim: %s\n%s", strError.c_str(), camsim::UsageText());
        return 2;
    }

    // The signals are taken by sigwait below, never by a handler on a worker thread.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    if (_raise_file_limit(opt.iCount) != 0) {
        return 1;
    }

    camsim::CSimHost host(opt);
    if (const int iStart = host.Start(); iStart != 0) {
        std::fprintf(stderr, "vantrel-camsim: start failed (%d)\n", iStart);
        return 1;
    }
    std::printf("vantrel-camsim: %zu camera(s) from %s", host.CameraCount(), opt.strBaseIp.c_str());
    if (host.ControlPort() != 0) {
        std::printf(", control on %s:%u", opt.strControlIp.c_str(), host.ControlPort());
    }
    std::printf("\n");
    std::fflush(stdout);

    int iSignal = 0;
    sigwait(&set, &iSignal);
    std::fprintf(stderr, "vantrel-camsim: signal %d, stopping\n", iSignal);
    host.Stop();
    return 0;
}
