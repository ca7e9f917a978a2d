// The process-wide choice of camera library implementation.
#include "camera/ICameraLib.h"

#include "camera/FakeCameraLib.h"
#ifdef VANTREL_CAMERA_LIB_REAL
#include "camera/CameraLibReal.h"
#endif

#include "ZOVezovAza.h"

#include <atomic>

namespace {

std::atomic<ICameraLib*> g_pLib{nullptr};

// The real library is a function-local static. Without it, a fake is built once, set to record
// nothing and to answer SDK_ERR_NOT_SUPPORTED, and one warning is logged.
ICameraLib* _default_lib()
{
#ifdef VANTREL_CAMERA_LIB_REAL
    static CCameraLibReal s_real;
    return &s_real;
#else
    // Built without the camera library: every call is refused, nothing is kept.
    static CFakeCameraLib* s_pAbsent = [] {
        // The fake is allocated and never deleted, so it stays valid even during static
        // destruction.
        auto* p = new CFakeCameraLib;
        p->SetRecording(false);
        p->SetDefaultResult(SDK_ERR_NOT_SUPPORTED);
        PrintLog(2, "[SDK] camera library not built in: every camera call is refused");
        return p;
    }();
    return s_pAbsent;
#endif
}

}  // namespace

ICameraLib* GetCameraLib()
{
    ICameraLib* p = g_pLib.load(std::memory_order_acquire);
    // An installed override wins. SetCameraLib(nullptr) brings the default back, and SetCameraLib
    // returns the previous override.
    return p ? p : _default_lib();
}

ICameraLib* SetCameraLib(ICameraLib* pLib)
{
    return g_pLib.exchange(pLib, std::memory_order_acq_rel);
}

bool CameraLibIsReal()
{
#ifdef VANTREL_CAMERA_LIB_REAL
    return true;
#else
    return false;
#endif
}
