#pragma once
// What the application shell tests share: a temporary folder, a scripted camera library in place
// of the real one, Config.ini in the temporary folder, the debug output channel and the log file
// captured, and helpers to build the main window and click its controls.

#include "CapturedOutput.h"
#include "TempFolder.h"

#include "app/KestroDlg.h"
#include "bus/INotifySink.h"
#include "camera/FakeCameraLib.h"
#include "platform/os/DebugOutput.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Wnd.h"
#include "skin/ConfigIni.h"

#include "ZOVezovAza.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// Records what reaches it on the bus.
class CRecordingSink : public INotifySink {
public:
    explicit CRecordingSink(int id) : m_id(id) { GetNotifyManager()->AddNotify(m_id, this); }
    ~CRecordingSink() override { GetNotifyManager()->RemoveNotify(m_id, this); }
    void NotifySink(int id, NotifyParam param) override { m_vecReceived.emplace_back(id, param); }

    int m_id;
    std::vector<std::pair<int, NotifyParam>> m_vecReceived;
};

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pPrevLib = SetCameraLib(&m_lib);
        SetConfigIniPath(IniPath());
        m_output.Begin(m_dir.File("log/test.log"));
    }
    void TearDown() override
    {
        m_pMain.reset();
        m_output.End();
        SetConfigIniPath(std::string());
        SetCameraLib(m_pPrevLib);
    }

    std::string IniPath() const { return m_dir.File("Config.ini"); }
    void WriteIni(const std::string& strText) const { CTempFolder::Write(IniPath(), strText); }
    std::string DebugText() { return m_output.DebugText(); }
    std::string LogText() const { return m_output.LogText(); }

    // The main window as the program builds it (settings from Config.ini), made and shown but not
    // run modally.
    CkestroDlg& MakeMain(const SStatsPaths* pStats = nullptr)
    {
        m_pMain = std::make_unique<CkestroDlg>();
        if (pStats)
            m_pMain->SetStatsPaths(*pStats);
        EXPECT_TRUE(m_pMain->Create(nullptr));
        m_pMain->ShowWindow(SW_SHOW);
        return *m_pMain;
    }

    // A left click in the middle of a control of the main window.
    static void Click(CWnd* pWnd)
    {
        ASSERT_NE(pWnd, nullptr);
        ASSERT_NE(pWnd->GetWidget(), nullptr);
        QWidget* w = pWnd->GetWidget();
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(w->width() / 2, w->height() / 2));
    }
    void ClickItem(unsigned nID) { Click(m_pMain->GetDlgItem(nID)); }

    CTempFolder m_dir;
    CFakeCameraLib m_lib;
    ICameraLib* m_pPrevLib = nullptr;
    std::unique_ptr<CkestroDlg> m_pMain;
    CCapturedOutput m_output;
};
