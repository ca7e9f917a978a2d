/*
 * Wraps the main dialog held in m_pMain and reaches the preview page, its grid, its cells and
 * their render surfaces through accessor chains walked anew on each call, so any missing link
 * yields null, zero or false instead of a crash. Actions reach the windows the way they normally
 * would: a tab button's WM_COMMAND, list messages posted to the device list, and notifications
 * sent through the notify manager. Waiting passes a condition to WaitPumping with kPollMs and the
 * caller's timeout. Start must succeed before the other calls act, and Close may run twice because
 * the destructor repeats it.
 */
#include "ClientDriver.h"

#include "app/KestroDlg.h"
#include "bus/INotifySink.h"
#include "bus/NotifyIds.h"
#include "camera/session/CameraSession.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/controls/RenderSurface.h"
#include "preview/DialogMainPreview.h"
#include "preview/DlgMainPreviewDeviceList.h"
#include "preview/VideoFullScreen.h"
#include "preview/VideoWnd.h"
#include "preview/VideoWnds.h"
#include "skin/ExListCtrl.h"

#include <QEventLoop>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int kPollMs = 20;
// Used for both the press and the release in MoveHead.
constexpr int kPtzSpeed = 40;
constexpr int kPtzStop = 1;   // the release: stops every motion

}  // namespace

CClientDriver::CClientDriver() = default;

CClientDriver::~CClientDriver()
{
    // Close checks m_pMain first, so running it again after an explicit Close does nothing.
    Close();
}

int CClientDriver::Start()
{
    m_pMain = std::make_unique<CkestroDlg>();
    // On failure the dialog is dropped, so Close, _preview and the grabs all see no window.
    if (!m_pMain->Create(nullptr)) {
        m_pMain.reset();
        return 1;
    }
    m_pMain->ShowWindow(SW_SHOW);
    // Returns 2 when the window exists but has no preview page; the window stays up, so the caller
    // still needs Close.
    return _preview() != nullptr ? 0 : 2;
}

void CClientDriver::Close()
{
    if (!m_pMain)
        return;
    m_pMain->DestroyWindow();
    m_pMain.reset();
}

void CClientDriver::Pump(int iMs)
{
    QEventLoop loop;
    // The timer belongs to the loop and quits it after iMs; until then posted messages, timers and
    // paints are processed on this thread.
    QTimer::singleShot(iMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

void CClientDriver::ShowTab(int iTab)
{
    // Maps tab 1..3 to the tab button ids; any other value is ignored.
    static constexpr unsigned kTabs[] = {CkestroDlg::kIdTab1, CkestroDlg::kIdTab2, CkestroDlg::kIdTab3};
    if (m_pMain && iTab >= 1 && iTab <= 3)
        m_pMain->SendMessage(WM_COMMAND, MAKEWPARAM(kTabs[iTab - 1], BN_CLICKED), 0);
}

CDialogMainPreview* CClientDriver::_preview() const
{
    return m_pMain ? m_pMain->GetMainPreviewPage() : nullptr;
}

CRenderSurface* CClientDriver::_cell_surface(int iIndex) const
{
    // Each step is null-checked, so an index with no cell, or a cell with no surface, gives null.
    CVideoWnds* pGrid = _preview() ? _preview()->GetVideoWnds() : nullptr;
    CVideoWnd* pCell = pGrid ? pGrid->GetCell(iIndex) : nullptr;
    return pCell ? pCell->GetSurface() : nullptr;
}

int CClientDriver::RowCount() const
{
    // Read again on every poll, so WaitRows sees rows as the cameras come online.
    return _preview() ? _preview()->GetDeviceList().GetList().GetItemCount() : 0;
}

bool CClientDriver::WaitRows(int nRows, int iTimeoutMs)
{
    return WaitPumping([&] { return RowCount() >= nRows; }, kPollMs, iTimeoutMs);
}

int CClientDriver::OpenRows(int nRows, int iTimeoutMs)
{
    CVideoWnds* pGrid = _preview() ? _preview()->GetVideoWnds() : nullptr;
    if (!pGrid)
        return 0;
    // RowCount is re-read each time, so fewer rows than nRows simply end the loop early.
    for (int iRow = 0; iRow < nRows && iRow < RowCount(); ++iRow) {
        const int nBefore = pGrid->GetUsedCount();
        // Posted rather than sent, so the double-click is handled only once WaitPumping runs the
        // loop; nBefore is taken first so the wait needs a new occupied cell.
        _preview()->GetDeviceList().PostMessage(WM_EXLIST_DBLCLK, static_cast<WPARAM>(iRow), 0);
        if (!WaitPumping([&] { return pGrid->GetUsedCount() > nBefore; }, kPollMs, iTimeoutMs))
            break;
    }
    // The grid's whole used count, which includes cells occupied before this call; a timeout on
    // row 2 of 4 stops there.
    return pGrid->GetUsedCount();
}

bool CClientDriver::WaitPictures(int nCells, int iTimeoutMs)
{
    return WaitPumping(
        [&] {
            for (int i = 0; i < nCells; ++i) {
                const CRenderSurface* p = _cell_surface(i);
                // A missing surface counts as not painted, so a cell that does not exist keeps the
                // wait going until the timeout; nCells 0 succeeds at once.
                if (!p || p->PaintedFrames() == 0)
                    return false;
            }
            return true;
        },
        kPollMs, iTimeoutMs);
}

std::vector<CClientDriver::SCellCount> CClientDriver::CellCounts(int nCells) const
{
    // Cells without a surface keep zero counts, so the vector always has nCells entries.
    std::vector<SCellCount> vec(static_cast<size_t>(nCells));
    for (int i = 0; i < nCells; ++i) {
        if (const CRenderSurface* p = _cell_surface(i)) {
            vec[static_cast<size_t>(i)].llPresented = p->PresentedFrames();
            vec[static_cast<size_t>(i)].llPainted = p->PaintedFrames();
        }
    }
    return vec;
}

int CClientDriver::MoveHead(int iCell, int iCommand, int iMs)
{
    CVideoWnds* pGrid = _preview() ? _preview()->GetVideoWnds() : nullptr;
    CameraSession* pSession = pGrid ? pGrid->GetCellSession(iCell) : nullptr;
    if (!pSession)
        return 1;
    // Pressed with release flag 0; if the press is refused nothing is released, otherwise the
    // release's own result decides between 0 and 2.
    if (pSession->callPtzControl(iCommand, kPtzSpeed, 0, 0) != 0)
        return 2;
    Pump(iMs);
    return pSession->callPtzControl(iCommand, kPtzSpeed, kPtzStop, 0) == 0 ? 0 : 2;
}

void CClientDriver::FocusRow(int iRow)
{
    if (!_preview())
        return;
    _preview()->GetDeviceList().PostMessage(WM_EXLIST_LBUTTONUP, static_cast<WPARAM>(iRow), 0);
    // Gives the posted click time to be handled before returning.
    Pump(100);
}

void CClientDriver::MaximiseRow(int iRow)
{
    FocusRow(iRow);
    // RestoreGrid sends exactly this notification, so the grid's current state decides what it
    // does; nothing is pumped here.
    GetNotifyManager()->Notify(N__MAINPREVIEW_WND_MAX_SIZE, 0);
}

void CClientDriver::RestoreGrid()
{
    GetNotifyManager()->Notify(N__MAINPREVIEW_WND_MAX_SIZE, 0);
}

bool CClientDriver::FullScreen(int iTimeoutMs)
{
    CVideoWnds* pGrid = _preview() ? _preview()->GetVideoWnds() : nullptr;
    CVideoFullScreen* pFull = pGrid ? pGrid->GetFullScreen() : nullptr;
    if (!pFull)
        return false;
    // Baseline of the full-screen surface's paints, so a picture left over from an earlier full
    // screen does not count: from 5 the wait needs 6.
    const int nBefore = pFull->GetSurface() ? pFull->GetSurface()->PaintedFrames() : 0;
    GetNotifyManager()->Notify(N__MAINPREVIEW_FULL_SCREEN, 0);
    return WaitPumping([&] { return pFull->GetSurface() && pFull->GetSurface()->PaintedFrames() > nBefore; },
                       kPollMs, iTimeoutMs);
}

void CClientDriver::LeaveFullScreen()
{
    CVideoWnds* pGrid = _preview() ? _preview()->GetVideoWnds() : nullptr;
    // Does nothing when there is no full-screen window.
    if (CVideoFullScreen* pFull = pGrid ? pGrid->GetFullScreen() : nullptr)
        pFull->OnWndRestore();
}

QImage CClientDriver::GrabMain() const
{
    // An empty QImage when there is no window or widget.
    return m_pMain && m_pMain->GetWidget() ? m_pMain->GetWidget()->grab().toImage() : QImage();
}

QImage CClientDriver::GrabFullScreen() const
{
    CVideoWnds* pGrid = _preview() ? _preview()->GetVideoWnds() : nullptr;
    CVideoFullScreen* pFull = pGrid ? pGrid->GetFullScreen() : nullptr;
    return pFull && pFull->GetWidget() ? pFull->GetWidget()->grab().toImage() : QImage();
}
