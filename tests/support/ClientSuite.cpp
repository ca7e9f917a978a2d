/*
 * Prepares each client system test: a scratch folder under /tmp that holds the test log, the real
 * camera library installed as the global one, and a simulator process that serves cameras on a
 * loopback address. The library's disconnect callback goes, under a mutex, to the device-manager
 * page that SetDisconnectTarget last named. WriteCameraList turns simulator camera numbers into a
 * saved camera list.
 */
#include "ClientSuite.h"

#include "camera/CameraLibReal.h"
#include "registry/DialogDeviceManager.h"
#include "registry/model/CameraInfo.h"
#include "registry/model/CameraListFile.h"

#include "ZOVezovAza.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

namespace systest {

namespace {

// Guards g_pTarget, so a page can be set or cleared while a disconnect callback reads it.
std::mutex g_mtxTarget;
CDialogDeviceManager* g_pTarget = nullptr;

// Forwards the disconnect to the current page; when no page is set, the call is dropped.
void _on_disconnect(int lLoginID, const char* pszIp, int nPort, void*)
{
    std::lock_guard<std::mutex> lock(g_mtxTarget);
    if (g_pTarget)
        g_pTarget->DisConnect(lLoginID, pszIp, nPort);
}

}  // namespace

void SetDisconnectTarget(CDialogDeviceManager* pPage)
{
    std::lock_guard<std::mutex> lock(g_mtxTarget);
    g_pTarget = pPage;
}

CClientSuite::CClientSuite(const std::string& strName, int iSecondOctet, int nCameras, unsigned uRebootMs)
    : m_strName(strName)
{
    // mkdtemp replaces the trailing X's with a unique suffix in place. If it fails, m_strDir stays
    // empty.
    std::string strTemplate = "/tmp/vantrel-" + strName + "-XXXXXX";
    if (mkdtemp(strTemplate.data()))
        m_strDir = strTemplate;
    PrintLogSetFile((m_strDir + "/test.log").c_str());
    m_pLib = std::make_unique<CCameraLibReal>();
    SetCameraLib(m_pLib.get());
    GetCameraLib()->SDK_SetLogParam(4, 1048576, 0);
    GetCameraLib()->SDK_Init(&_on_disconnect, nullptr);
    // The third octet comes from the process id and lies in 20 to 219. For example, pid 12345
    // gives 12345 % 200 + 20 = 165, so the address is "127.<second>.165.2".
    const std::string strBaseIp =
        "127." + std::to_string(iSecondOctet) + "." + std::to_string(getpid() % 200 + 20) + ".2";
    m_pSim = std::make_unique<CSimProcess>(nCameras, strBaseIp, uRebootMs);
}

CClientSuite::~CClientSuite()
{
    // Teardown runs in reverse order: the page is cleared first so no callback reaches it, the
    // simulator stops while the library still exists, and the global library pointer is cleared
    // before the object it points to is freed.
    SetDisconnectTarget(nullptr);
    m_pSim.reset();
    SetCameraLib(nullptr);
    m_pLib.reset();
    PrintLogSetFile(nullptr);
    // The variable name is the suite name in capitals; for a suite named "preview", setting
    // VANTREL_KEEP_PREVIEW_DIR keeps its folder and log.
    std::string strKeep = "VANTREL_KEEP_" + m_strName + "_DIR";
    std::transform(strKeep.begin(), strKeep.end(), strKeep.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    std::error_code ec;
    if (!m_strDir.empty() && std::getenv(strKeep.c_str()) == nullptr)
        std::filesystem::remove_all(m_strDir, ec);
}

int WriteCameraList(const std::string& strFolder, const CSimProcess& sim, const std::vector<SListedCamera>& vecCameras)
{
    std::vector<CameraInfo> vecRecords;
    for (const SListedCamera& listed : vecCameras) {
        CameraInfo camera;
        InitCameraInfo(camera);
        camera.lAppCamID = listed.iAppCamId;
        SetCameraText(camera.szName, listed.strName);
        // Each listed camera gets the simulator's address for its camera number and the fixed user
        // "admin". The function returns what CCameraListFile::Rewrite returns.
        SetCameraText(camera.szIp, sim.CameraIp(listed.iCamera));
        SetCameraText(camera.szUser, "admin");
        SetCameraText(camera.szPassword, listed.strPassword);
        vecRecords.push_back(camera);
    }
    CCameraListFile file(strFolder);
    return file.Rewrite(vecRecords);
}

}  // namespace systest
