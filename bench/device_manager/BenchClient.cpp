/*
 * Sets up and tears down the client the benchmark drives. CClientFolder prepares a working folder,
 * points the config path and the application log into it and makes it the current directory, then
 * undoes all three on destruction. CClientWindow creates and shows the main dialog and destroys it
 * again. ConnectedRows and RowStatus read the status column of the device manager's list.
 */
#include "BenchClient.h"

#include "app/KestroDlg.h"
#include "registry/DialogDeviceManager.h"
#include "skin/ConfigIni.h"

#include "ZOVezovAza.h"

#include <cstdlib>
#include <filesystem>

namespace devbench {

namespace {

constexpr int kCameraListPort = 3478;   // the cameras' default login port

}  // namespace

SBenchPaths BuildPaths()
{
    SBenchPaths paths;
    paths.m_strCamsim = VANTREL_CAMSIM_PATH;
    paths.m_strCamlist = VANTREL_CAMLIST_PATH;
    paths.m_strSkinDir = VANTREL_SKIN_ART_DIR;
    return paths;
}

CClientFolder::CClientFolder(const SBenchPaths& paths, const std::string& strLanguage) : m_paths(paths)
{
    // Each setup step returns 0 on success. The first failure returns with m_bOk still false, so
    // the destructor touches nothing.
    if (m_work.Make(std::string()) != 0 || m_work.LinkSkin(m_paths.m_strSkinDir + "/img3") != 0 ||
        m_work.WriteConfig(strLanguage) != 0)
        return;
    if (std::getenv("VANTREL_KEEP_BENCH_DIR") != nullptr)
        m_work.Keep();
    std::error_code ec;
    // The old directory is saved before switching so the destructor can return to it. Errors go
    // into ec rather than throwing.
    m_strOldCwd = std::filesystem::current_path(ec).string();
    SetConfigIniPath(m_work.ConfigPath());
    std::filesystem::current_path(m_work.Path(), ec);
    PrintLogSetFile(m_work.File("vantrel.log").c_str());
    m_bOk = true;
}

CClientFolder::~CClientFolder()
{
    if (!m_bOk)
        return;
    // Teardown runs in reverse order: the log is released before leaving the folder, and the
    // config path is cleared last.
    PrintLogSetFile(nullptr);
    std::error_code ec;
    std::filesystem::current_path(m_strOldCwd, ec);
    SetConfigIniPath(std::string());
}

int CClientFolder::WriteCameraList(int nCameras, const std::string& strFirstIp) const
{
    return m_work.WriteCameraList(m_paths.m_strCamlist, strFirstIp, nCameras, kCameraListPort);
}

CClientWindow::CClientWindow() : m_pDlg(std::make_unique<CkestroDlg>())
{
    if (m_pDlg->Create(nullptr))
        m_pDlg->ShowWindow(SW_SHOW);
}

CClientWindow::~CClientWindow()
{
    if (m_pDlg->GetWidget())
        m_pDlg->DestroyWindow();
}

bool CClientWindow::Ok() const { return m_pDlg->GetWidget() != nullptr && Page() != nullptr; }

CDialogDeviceManager* CClientWindow::Page() const { return m_pDlg->GetDeviceManagerPage(); }

int ConnectedRows(CDialogDeviceManager& page)
{
    const QString strConnected = page.StatusText(CONNECTED);
    CSkinListCtrl& list = page.GetManagedList();
    const int iCount = list.GetItemCount();
    int iConnected = 0;
    for (int i = 0; i < iCount; ++i)
        iConnected += list.GetItemText(i, MGR_COL_STATUS) == strConnected ? 1 : 0;
    return iConnected;
}

std::string RowStatus(CDialogDeviceManager& page, int iRow)
{
    return page.GetManagedList().GetItemText(iRow, MGR_COL_STATUS).toStdString();
}

}  // namespace devbench
