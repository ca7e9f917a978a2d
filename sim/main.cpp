// vantrel-camsim: hosts virtual PTZ cameras on loopback addresses until SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <string>

#include "media/SnapshotTool.h"
#include "model/ModelCatalog.h"
#include "server/HostOptions.h"
#include "server/SimHost.h"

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
