#pragma once
#include <openssl/evp.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/Tracking.h"
#include "wire/Records.h"

// What a camera holds only while it runs: tracking mode and indicators, overlays, a running firmware
// upgrade. A reboot starts it afresh.
namespace camsim {

class CSession;

struct CShaDeleter {
    void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); }
};

struct CUpgradeRun {
    bool bActive = false;    // an image is being received or written
    bool bWriting = false;   // received and checked; writing steps running
    uint32_t uSessionId = 0;
    std::weak_ptr<CSession> pSession;
    FirmwareImageHeader stHead{};
    uint32_t uReceived = 0;
    std::unique_ptr<EVP_MD_CTX, CShaDeleter> pSha;
    int iStep = 0;
};

// The overlay a login set, in the pixels of its stream.
struct COverlay {
    int32_t iStream = -1;
    std::vector<EtcOsdEntry> vecEntries;
};

struct CCameraRuntime {
    CTrackingRuntime tracking;
    std::map<uint32_t, COverlay> mapOverlay;  // by session id
    CUpgradeRun upgrade;
    std::string strPendingFirmware;  // applied at the next boot
};

}  // namespace camsim
