#pragma once
// The client as the benchmark runs it: a working folder of its own (Config.ini, the skin pictures
// linked in, the application log, CameraList.dat written by vantrel-camlist) that becomes the current
// directory, and the real main window made in this process, offscreen, with the real camera library.
#include "WorkFolder.h"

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

class CClientFolder {
public:
    // A new working folder (bench::CWorkFolder below the temporary folder) with Config.ini (language
    // "en" or "cn") and img3/ linked in; it becomes the current directory and receives the
    // application log. Removed (and the old directory made current again) when the object goes,
    // unless VANTREL_KEEP_BENCH_DIR is set.
    CClientFolder(const SBenchPaths& paths, const std::string& strLanguage);
    ~CClientFolder();
    CClientFolder(const CClientFolder&) = delete;
    CClientFolder& operator=(const CClientFolder&) = delete;

    bool Ok() const { return m_bOk; }
    const bench::CWorkFolder& Work() const { return m_work; }
    // CameraList.dat: nCameras records from strFirstIp (port 3478, admin / admin). 0 written.
    int WriteCameraList(int nCameras, const std::string& strFirstIp) const;

private:
    SBenchPaths m_paths;
    bench::CWorkFolder m_work;
    std::string m_strOldCwd;
    bool m_bOk = false;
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
