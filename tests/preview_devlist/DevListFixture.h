#pragma once
// The device list tests' fixture: the grid fixture's cameras, grid and play-session map, plus the
// device list in a window of its own, wired to the grid and to a stand-in preview tab that shares
// the grid's map. The stream menu is not shown: the list records where it would open and can choose
// an item the way a user would (the command arrives posted, after the menu call returned).

#include "../preview_grid/GridFixture.h"

#include "camera/session/CameraTypeTable.h"
#include "preview/DlgMainPreviewDeviceList.h"

#include <QPoint>

#include <memory>
#include <string>
#include <vector>

class CTestDeviceList : public CDlgMainPreviewDeviceList {
public:
    using CDlgMainPreviewDeviceList::CDlgMainPreviewDeviceList;

    unsigned m_nChoose = 0;       // the item a user picks when the menu opens (0: none)
    int m_iMenusShown = 0;
    QPoint m_ptMenu;

protected:
    unsigned TrackStreamMenu(const QPoint& ptScreen) override
    {
        ++m_iMenusShown;
        m_ptMenu = ptScreen;
        if (m_nChoose != 0)
            PostMessage(WM_COMMAND, MAKEWPARAM(m_nChoose, 0), 0);
        return m_nChoose;
    }
};

// The preview tab as the device list sees it: the grid's map and the tracking dialog's sub type.
class CTestListPreview : public IMainPreviewMgr {
public:
    explicit CTestListPreview(CPlaySessionMap& map) : m_map(map) {}
    CPlaySessionMap& GetPlaySessionMap() override { return m_map; }
    int GetEtcCameraSubType() const override { return m_iSubType; }
    CPlaySessionMap& m_map;
    int m_iSubType = 0;
};

class DevListFixture : public GridFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    CTestDeviceList& List() { return *m_pList; }
    CExListCtrl& Rows() { return m_pList->GetList(); }

    // A further camera with its Device (app camera ids go on from the grid fixture's).
    STestCamera& NewCamera();
    STestCamera& Cam(int i) { return *m_vecCams.at(static_cast<size_t>(i)); }
    int AppId(int i) { return Cam(i).info.lAppCamID; }
    void Announce(int i) { GetNotifyManager()->Notify(N__CAMERA_NEW_ONLINE, reinterpret_cast<NotifyParam>(&Cam(i).info)); }
    void Delete(int i) { GetNotifyManager()->Notify(N__CAMERA_DELETE, reinterpret_cast<NotifyParam>(&Cam(i).info)); }
    int RowOf(int i) { return CDlgDeviceListBase::FindAppCamRow(Rows(), AppId(i)); }
    // Column texts of every row, "number|camera".
    std::vector<std::string> RowTexts();

    // The row events as the list posts them; the handler's result.
    int LeftUp(int iRow) { return static_cast<int>(List().SendMessage(WM_EXLIST_LBUTTONUP, WPARAM(iRow), 0)); }
    int DoubleClick(int iRow) { return static_cast<int>(List().SendMessage(WM_EXLIST_DBLCLK, WPARAM(iRow), 0)); }
    int RightUp(int iRow, QPoint pt = QPoint(10, 10))
    {
        return static_cast<int>(List().SendMessage(WM_EXLIST_RBUTTONUP, WPARAM(iRow), MAKELPARAM(pt.x(), pt.y())));
    }
    // Right-click on camera i's row and pick item (0-based) of the menu; the command is handled.
    void ChooseStream(int i, int iItem);

    // A capability document with the given stream names (ChannelNum = their number).
    static std::string Document(const std::vector<std::string>& vecNames);
    // Sets the document and the camera type the library reports for cameras logging in from now on.
    void ScriptCamera(const std::vector<std::string>& vecNames, int iTypeCode);

    uint64_t FirstSeq(const std::string& strCall) const
    {
        const auto calls = m_lib.Calls(strCall);
        return calls.empty() ? 0 : calls.front().m_u64Seq;
    }

    std::unique_ptr<CTestListPreview> m_pPreview;
    std::unique_ptr<CWnd> m_pListHost;
    std::unique_ptr<CTestDeviceList> m_pList;
};
