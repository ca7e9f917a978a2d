#include "BenchClient.h"

#include "app/KestroDlg.h"
#include "registry/DialogDeviceManager.h"
#include "skin/ConfigIni.h"

#include "ZOVezovAza.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace devbench {

SBenchPaths BuildPaths()
{
    SBenchPaths paths;
    paths.m_strCamsim = VANTREL_CAMSIM_PATH;
    paths.m_strCamlist = VANTREL_CAMLIST_PATH;
    paths.m_strSkinDir = VANTREL_SKIN_ART_DIR;
    return paths;
}

CWorkFolder::CWorkFolder(const SBenchPaths& paths, const std::string& strLanguage) : m_paths(paths)
{
    char szDir[] = "/tmp/vantrel-devbench-XXXXXX";
    if (mkdtemp(szDir) == nullptr)
        return;
    m_strPath = szDir;
    std::error_code ec;
    m_strOldCwd = std::filesystem::current_path(ec).string();
    std::filesystem::create_directory_symlink(m_paths.m_strSkinDir + "/img3", m_strPath + "/img3", ec);
    std::ofstream(m_strPath + "/Config.ini") << "[General]\nlanguage=" << strLanguage << "\nhelp_info=nil\n";
    SetConfigIniPath(m_strPath + "/Config.ini");
    std::filesystem::current_path(m_strPath, ec);
    PrintLogSetFile((m_strPath + "/vantrel.log").c_str());
}

CWorkFolder::~CWorkFolder()
{
    if (m_strPath.empty())
        return;
    std::error_code ec;
    std::filesystem::current_path(m_strOldCwd, ec);
    SetConfigIniPath(std::string());
    if (std::getenv("VANTREL_KEEP_BENCH_DIR") == nullptr)
        std::filesystem::remove_all(m_strPath, ec);
}

int CWorkFolder::WriteCameraList(int nCameras, const std::string& strFirstIp) const
{
    const std::string strCount = std::to_string(nCameras);
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        // Its one line of output is of no interest here.
        const int iNull = open("/dev/null", O_WRONLY);
        if (iNull >= 0)
            dup2(iNull, STDOUT_FILENO);
        execl(m_paths.m_strCamlist.c_str(), "vantrel-camlist", m_strPath.c_str(), "--range", strFirstIp.c_str(),
              strCount.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int iStatus = 0;
    if (pid < 0 || waitpid(pid, &iStatus, 0) != pid)
        return 127;
    return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : 128;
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
