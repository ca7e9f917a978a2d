// CDlgMainPreviewDeviceList: the panel and its list, the camera notifications, the row clicks and
// the stream menu. Opening and stopping streams is in DlgMainPreviewStreams.cpp.
#include "preview/DlgMainPreviewDeviceList.h"

#include "bus/NotifyIds.h"
#include "camera/capability/CapabilityRecord.h"
#include "camera/session/CameraSession.h"
#include "platform/os/AppLogRelay.h"
#include "preview/PreviewThreads.h"
#include "registry/model/CameraInfo.h"
#include "registry/model/Device.h"
#include "skin/SkinPaths.h"
#include "skin/SkinPicture.h"

#include "ZOVezovAza.h"

#include <memory>

namespace {

// This is the skin folder for the panel image and the scroll-bar art.
constexpr const char* kFolder = "2-preview\\1_device_list\\";

// The constructor subscribes to this array and the destructor unsubscribes with it, so these four
// notes reach the object for its whole lifetime, whether or not its window exists.
constexpr int kNotifications[] = {N__CAMERA_NEW_ONLINE, N__CAMERA_UPDATE, N__CAMERA_DELETE,
                                  N__MAINPREVIEW_FOCUS_CAMERA_CHANGED};

// The partners the tab sets once: null refused (1), another one once set refused (2).
template <typename T>
int _set_once(T*& pMember, T* pNew, const char* pszWhat)
{
    if (!pNew) {
        PrintLog(1, "CDlgMainPreviewDeviceList::%s null refused", pszWhat);
        return 1;
    }
    // Passing the pointer already held returns 0 and changes nothing; after OnDestroy sets both
    // partners to null, new ones can be given.
    if (pMember && pMember != pNew)
        return 2;
    pMember = pNew;
    return 0;
}

} // namespace

CDlgMainPreviewDeviceList::CDlgMainPreviewDeviceList(CWnd* pParent)
    : CDlgDeviceListBase(kIDD, pParent, QSize(kListWidth, kListHeight))
{
    SetNotifySubscriptions(this, kNotifications, true);
}

CDlgMainPreviewDeviceList::~CDlgMainPreviewDeviceList()
{
    // Unsubscribing comes first so that no note reaches the object while its window and menu are
    // torn down.
    SetNotifySubscriptions(this, kNotifications, false);
    DestroyWindow();
    m_menu.RemoveAll();
}

int CDlgMainPreviewDeviceList::SetVideoWnds(CVideoWnds* pVideoWnds)
{
    return _set_once(m_pVideoWnds, pVideoWnds, "SetVideoWnds");
}

int CDlgMainPreviewDeviceList::SetMainPreview(IMainPreviewMgr* pPreview)
{
    return _set_once(m_pPreview, pPreview, "SetMainPreview");
}

// ---- window ----

bool CDlgMainPreviewDeviceList::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The panel image is the English one whatever the language.
    SetPanelImage(LoadSkinPicture(kFolder, "device-panel-en.jpg"));
    // The list first covers the whole panel, and OnSize then moves it down to kListTop.
    m_list.Create(this, kIdList, QRect(0, 0, kListWidth, kListHeight));
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_list.SetGridColor(kGridColour);
    m_list.SetHeaderVisible(false);
    // There are two headerless columns: the number column has a fixed width, and the camera column
    // takes the rest of kListWidth.
    m_list.InsertColumn(kColNumber, QString(), kNumberColumnWidth);
    m_list.InsertColumn(kColCamera, QString(), kListWidth - kNumberColumnWidth);
    m_list.SetScrollBarImages(LoadSkinPicture(kFolder, "vertical-slider-50.jpg"),
                              LoadSkinPicture(kFolder, "arrow-up-slider.jpg"),
                              LoadSkinPicture(kFolder, "arrow-down-slider.jpg"));
    // The menu state is reset so that a window made again starts with an empty stream menu.
    m_menu = CPopupMenu();
    m_vecMenu.clear();
    m_iMenuCount = 0;
    m_bInitialised = true;
    return true;
}

void CDlgMainPreviewDeviceList::OnSize(unsigned /*nType*/, int /*cx*/, int cy)
{
    // Only the height follows the panel: the list keeps kListWidth, starts at kListTop and is cy -
    // kListTop tall.
    if (m_bInitialised)
        m_list.MoveWindow(0, kListTop, kListWidth, cy - kListTop);
}

void CDlgMainPreviewDeviceList::OnDestroy()
{
    // The rows go with the window, and the grid and the tab may go right after it: forget them all.
    // A window made again is given them again.
    m_bInitialised = false;
    m_mapCameras.clear();
    m_pSelectedCamera = nullptr;
    m_iSelectedAppCamId = 0;
    m_pVideoWnds = nullptr;
    m_pPreview = nullptr;
    m_menu = CPopupMenu();
    m_vecMenu.clear();
    m_iMenuCount = 0;
    CDialog::OnDestroy();
}

bool CDlgMainPreviewDeviceList::OnMouseWheel(unsigned /*nFlags*/, int /*iDelta*/, QPoint /*ptScreen*/)
{
    // The wheel is logged and reported as handled, so the list does not scroll from it.
    PrintLog(4, "CDlgMainPreviewDeviceList::OnMouseWheel");
    return true;
}

bool CDlgMainPreviewDeviceList::OnCommand(unsigned nID, unsigned /*nCode*/, HWND hCtl)
{
    // Only commands without a control handle in the range kStreamMenuFirstCommand to
    // kStreamMenuFirstCommand + kStreamMenuMaxCount - 1 are taken. Menu item i pulls stream i + 1,
    // so the first item pulls stream 1. Everything else returns false without reaching the base
    // class.
    const int iItem = static_cast<int>(nID) - kStreamMenuFirstCommand;
    if (hCtl || iItem < 0 || iItem >= kStreamMenuMaxCount)
        return false;
    _pull_stream(iItem + 1);
    return true;
}

LRESULT CDlgMainPreviewDeviceList::OnMessage(unsigned msg, WPARAM wParam, LPARAM lParam)
{
    // For list messages, wParam is the row and lParam the packed click point; for kMsgCameraNote
    // they are the note id and its parameter.
    const int iRow = static_cast<int>(static_cast<intptr_t>(wParam));
    switch (msg) {
    case WM_EXLIST_LBUTTONUP: return OnMsgListItemLButtonUp(iRow);
    case WM_EXLIST_DBLCLK: return OnMsgListItemDblClk(iRow);
    case WM_EXLIST_RBUTTONUP: return OnMsgListItemRButtonUp(iRow, QPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
    // A note posted back by NotifySink is handled here on the window's own thread.
    case kMsgCameraNote: _handle_note(static_cast<int>(wParam), static_cast<NotifyParam>(lParam)); return 0;
    default: return CDialog::OnMessage(msg, wParam, lParam);
    }
}

// ---- notifications ----

void CDlgMainPreviewDeviceList::NotifySink(int id, NotifyParam param)
{
    // When CarryNoteToUiThread takes the note, it returns true and the note comes back later
    // through OnMessage as kMsgCameraNote; otherwise it is handled here at once.
    if (CarryNoteToUiThread(*this, kMsgCameraNote, id, param))
        return;
    _handle_note(id, param);
}

void CDlgMainPreviewDeviceList::_handle_note(int id, NotifyParam param)
{
    // param is a CameraInfo pointer for the three camera notes, but for the focus note it is the
    // app camera id itself.
    auto* pCamera = reinterpret_cast<CameraInfo*>(param);
    switch (id) {
    case N__CAMERA_NEW_ONLINE: _on_camera_new_online(pCamera); break;
    case N__CAMERA_UPDATE: _on_camera_update(pCamera); break;
    case N__CAMERA_DELETE: _on_camera_delete(pCamera); break;
    case N__MAINPREVIEW_FOCUS_CAMERA_CHANGED: _on_focus_camera_changed(static_cast<int>(param)); break;
    default: break;
    }
}

void CDlgMainPreviewDeviceList::_on_camera_new_online(CameraInfo* pCamera)
{
    if (!pCamera) {
        PrintLog(1, "CDlgMainPreviewDeviceList::NotifySink new-online without a camera");
        return;
    }
    const CameraInfo copy = CopyCameraInfo(*pCamera);
    // A row is inserted even when addCamera2Map then refuses the camera for a zero id. That row
    // has no map entry, so clicks on it report kClickNoCamera.
    InsertCam(m_list, pCamera, copy.lAppCamID, false);
    PrintLog(3, "CDlgMainPreviewDeviceList::NotifySink new-online dvip=%d app-id=%d", copy.lCameraID, copy.lAppCamID);
    addCamera2Map(pCamera);
}

void CDlgMainPreviewDeviceList::_on_camera_update(CameraInfo* pCamera)
{
    if (!pCamera)
        return;
    // Only the row changes; the map keeps the same pointer under the same app id.
    UpdateCamRow(m_list, pCamera, false);
    PrintLog(3, "CDlgMainPreviewDeviceList::NotifySink update  %d\n", CopyCameraInfo(*pCamera).lCameraID);
}

void CDlgMainPreviewDeviceList::_on_camera_delete(CameraInfo* pCamera)
{
    if (!pCamera)
        return;
    // Streams first, while the row is still there and the Device still lives.
    for (int iStream = STREAM_1; iStream <= STREAM_4; ++iStream)
        stop_stream(pCamera, iStream);
    // The key is 0 when the id is not in the map, and delCameraInMapByListIndex logs 0 as error 2
    // and erases nothing.
    const int iAppCamId = CopyCameraInfo(*pCamera).lAppCamID;
    // The map is keyed by the app camera id.
    const int iKey = m_mapCameras.count(iAppCamId) != 0 ? iAppCamId : 0;
    // The row is removed only after all four streams have been stopped.
    DeleteCamRow(m_list, pCamera);
    PrintLog(3, "CDlgMainPreviewDeviceList::NotifySink del %d\n", iAppCamId);
    delCameraInMapByListIndex(iKey);
    // Nothing of the camera may be used after its Device is gone.
    if (m_pSelectedCamera == pCamera || m_iSelectedAppCamId == iAppCamId) {
        // The selection is cleared on a pointer match or an id match, so neither a stale pointer
        // nor a stale id survives.
        m_pSelectedCamera = nullptr;
        m_iSelectedAppCamId = 0;
    }
}

void CDlgMainPreviewDeviceList::_on_focus_camera_changed(int iAppCamId)
{
    // The focused id is remembered and its row selected; no stream is touched.
    m_iLastFocusCamera = iAppCamId;
    SelectCamRow(m_list, iAppCamId);
}

// ---- camera map ----

int CDlgMainPreviewDeviceList::addCamera2Map(CameraInfo* pCamera)
{
    const CameraInfo copy = pCamera ? CopyCameraInfo(*pCamera) : CameraInfo{};
    // Both the camera id and the app id must be nonzero; otherwise the function returns 1 and adds
    // nothing.
    if (!pCamera || copy.lCameraID == 0 || copy.lAppCamID == 0) {
        PrintLog(1, "CDlgMainPreviewDeviceList::addCamera2Map err 1 {cam id %d }\n", copy.lCameraID);
        return 1;
    }
    m_mapCameras.emplace(copy.lAppCamID, pCamera);
    PrintLog(3, "CDlgMainPreviewDeviceList::addCamera2Map add success  lAppCamID=%d, {cam id %d }\n", copy.lAppCamID,
             copy.lCameraID);
    return 0;
}

int CDlgMainPreviewDeviceList::delCameraInMapByListIndex(int iAppCamId)
{
    // 0 is refused with 2. An unknown nonzero id still returns 0, so the result does not tell an
    // erase from a miss.
    if (iAppCamId == 0) {
        PrintLog(1, "CDlgMainPreviewDeviceList::delCameraInMapByListIndex  err 2 dwLstIndex = %d \n", iAppCamId);
        return 2;
    }
    if (m_mapCameras.erase(iAppCamId) != 0)
        PrintLog(3, "delCameraInMapByListIndex erasedwLstIndex=%d", iAppCamId);
    return 0;
}

// ---- clicks ----

CameraInfo* CDlgMainPreviewDeviceList::_select_row_camera(int iRow)
{
    // A row whose app id has no map entry clears both the selected pointer and the id, so a click
    // on it also drops the previous selection.
    const int iAppCamId = RowAppCamId(m_list, iRow);
    const auto it = m_mapCameras.find(iAppCamId);
    m_pSelectedCamera = it == m_mapCameras.end() ? nullptr : it->second;
    m_iSelectedAppCamId = m_pSelectedCamera ? iAppCamId : 0;
    return m_pSelectedCamera;
}

CameraInfo* CDlgMainPreviewDeviceList::_selected_camera()
{
    const auto it = m_mapCameras.find(m_iSelectedAppCamId);
    // The pointer is looked up again by id each time, so a camera deleted since it was selected
    // gives null rather than its old pointer.
    m_pSelectedCamera = (m_iSelectedAppCamId != 0 && it != m_mapCameras.end()) ? it->second : nullptr;
    return m_pSelectedCamera;
}

int CDlgMainPreviewDeviceList::OnMsgListItemLButtonUp(int iRow)
{
    // A negative row is ignored and leaves the current selection as it was.
    if (iRow < 0)
        return kClickIgnored;
    CameraInfo* pCamera = _select_row_camera(iRow);
    // A camera whose Device is gone is treated as no camera, but it stays selected.
    if (!pCamera || !DeviceOfCamera(pCamera)) {
        RelayAppLog(1, QStringLiteral("OnMsgListItemLButtonUp m_pSelectedCamera invalid"));
        return kClickNoCamera;
    }
    // The focus note carries the app id of the clicked camera.
    GetNotifyManager()->Notify(UPDATE_FOCUS_WND, m_iSelectedAppCamId);
    return kClickOk;
}

int CDlgMainPreviewDeviceList::OnMsgListItemDblClk(int iRow)
{
    if (iRow < 0)
        return kClickIgnored;
    CameraInfo* pCamera = _select_row_camera(iRow);
    if (!pCamera || !DeviceOfCamera(pCamera))
        return kClickNoCamera;
    // The id is copied before Start_main_stream, so the focus note uses the camera from this
    // click.
    const int iAppCamId = m_iSelectedAppCamId;
    Start_main_stream();
    GetNotifyManager()->Notify(UPDATE_FOCUS_WND, iAppCamId);
    return kClickOk;
}

// ---- stream menu ----

int CDlgMainPreviewDeviceList::OnMsgListItemRButtonUp(int iRow, QPoint ptList)
{
    if (iRow < 0)
        return kClickIgnored;
    CameraInfo* pCamera = _select_row_camera(iRow);
    Device* pDevice = DeviceOfCamera(pCamera);
    if (!pCamera || !pDevice) {
        RelayAppLog(1, QStringLiteral("OnMsgListItemRButtonUp m_pSelectedCamera invalid"));
        return kClickNoCamera;
    }
    const int iAppCamId = m_iSelectedAppCamId;
    const DeviceStatus status = pDevice->getStatus();
    // Both the main and sub sessions must exist, although only the main session's capability and
    // role are read below.
    CameraSession* pMain = pDevice->GetSession(STREAM_1);
    CameraSession* pSub = pDevice->GetSession(STREAM_2);
    if (!pMain || !pSub) {
        RelayAppLog(1, QStringLiteral("OnMsgListItemRButtonUp session invalid"));
        return kClickNoSession;
    }
    // The click point is shifted by this panel's window top-left and then kMenuDrop pixels down to
    // place the menu.
    const QPoint ptMenu = ptList + GetWindowRect().topLeft() + QPoint(0, kMenuDrop);

    std::shared_ptr<const CCapabilityRecord> pCapability;
    pMain->getCapability(pCapability);
    if (!pCapability)
        return kClickNoStreamInfo;
    PrintLog(3, "RButtonUp iStreamCount=%d ", pCapability->m_iChannelNum);
    // The number of menu items comes from the channel count through StreamMenuItemCount.
    const int iCount = StreamMenuItemCount(pCapability->m_iChannelNum);

    int iRole = 0;
    // When the role cannot be read, it falls back to 0 for the labels.
    if (pMain->getCameraEtcRole(iRole) != 0)
        iRole = 0;

    // This loop only logs the old items; the menu itself is replaced just below.
    for (int i = 0; i < m_iMenuCount; ++i)
        PrintLog(3, "RemoveMenu  i=%d   ", i);
    m_menu = CPopupMenu();
    m_vecMenu.clear();
    const int iLanguage = GetLanguage();
    for (int i = 0; i < iCount; ++i) {
        const size_t n = static_cast<size_t>(i);
        // The name is empty when the capability lists fewer channels than there are menu items.
        const QString strName = n < pCapability->m_vecChannel.size()
                                    ? QString::fromStdString(pCapability->m_vecChannel[n].m_strName)
                                    : QString();
        SStreamMenuItem item;
        // Item i gets command id kStreamMenuFirstCommand + i, which OnCommand turns back into
        // stream i + 1.
        item.nID = static_cast<unsigned>(kStreamMenuFirstCommand + i);
        item.strText = StreamMenuLabel(i, strName, iRole, iLanguage);
        // An item is checked while its stream's status is STATUS_PUSH_STREAM.
        item.bChecked = status.iStreamArr[i] == STATUS_PUSH_STREAM;
        m_menu.Append(item.nID, item.strText, item.bChecked);
        m_vecMenu.push_back(item);
        PrintLog(3, "i %d stStatus.iStreamArr %d ", i, status.iStreamArr[i]);
    }
    m_iMenuCount = static_cast<int>(m_vecMenu.size());

    TrackStreamMenu(ptMenu);
    // The chosen item arrives as a posted command, after this.
    GetNotifyManager()->Notify(UPDATE_FOCUS_WND, iAppCamId);
    return kClickOk;
}

unsigned CDlgMainPreviewDeviceList::TrackStreamMenu(const QPoint& ptScreen)
{
    // The menu is shown at the screen point with this panel as its owner, and Track's value is
    // returned unchanged.
    return m_menu.Track(ptScreen, this);
}
