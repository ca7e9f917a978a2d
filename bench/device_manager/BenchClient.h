#pragma once
// The client as the benchmark runs it: a working folder of its own (Config.ini, the skin pictures
// linked in, the application log, CameraList.dat written by vantrel-camlist) that becomes the current
// directory, and the real main window made in this process, offscreen, with the real camera library.
#include <memory>
#include <string>

class CkestroDlg;
class CDialogDeviceManager;

namespace devbench {

// Paths of the helper programs and the skin pictures, fixed when the benchmark is built.
struct SBenchPaths {
    std::string m_strCamsim;
    std::string m_strCamlist;
    std::string m_strSkinDir;   // the folder holding img3/
};
SBenchPaths BuildPaths();

class CWorkFolder {
public:
    // A new folder below /tmp with Config.ini (language "en" or "cn") and img3/ linked in; it becomes
    // the current directory and receives the application log. Removed (and the old directory made
    // current again) when the object goes, unless VANTREL_KEEP_BENCH_DIR is set.
    CWorkFolder(const SBenchPaths& paths, const std::string& strLanguage);
    ~CWorkFolder();
    CWorkFolder(const CWorkFolder&) = delete;
    CWorkFolder& operator=(const CWorkFolder&) = delete;

    bool Ok() const { return !m_strPath.empty(); }
    const std::string& Path() const { return m_strPath; }
    // vantrel-camlist with --range: nCameras records from strFirstIp (port 3478, admin / admin).
    // 0 written; otherwise the tool's exit status.
    int WriteCameraList(int nCameras, const std::string& strFirstIp) const;

private:
    SBenchPaths m_paths;
    std::string m_strPath;
    std::string m_strOldCwd;
};

// The main window, created (modeless) and shown; destroyed when the object goes.
class CClientWindow {
public:
    CClientWindow();
    ~CClientWindow();
    CClientWindow(const CClientWindow&) = delete;
    CClientWindow& operator=(const CClientWindow&) = delete;

    bool Ok() const;
    CkestroDlg& Window() { return *m_pDlg; }
    CDialogDeviceManager* Page() const;

private:
    std::unique_ptr<CkestroDlg> m_pDlg;
};

// Rows of the device management tab whose status column shows the connected text.
int ConnectedRows(CDialogDeviceManager& page);
// The status text the row of camera iRow shows ("" without such a row).
std::string RowStatus(CDialogDeviceManager& page, int iRow);

}  // namespace devbench
