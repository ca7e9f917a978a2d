#pragma once
// Drives the whole client in this process as a user would: the main window as the program builds it
// (settings from Config.ini, the camera list from the working folder), tab switches, double-clicks
// on the preview device list's rows (posted as the list posts them), the grid's maximise and full
// screen (the notifications the toolbar and the cell menu send), and reads what the cells showed
// from their render surfaces. User-interface thread only; the event loop runs inside Pump and the
// Wait calls.
#include <QImage>

#include <memory>
#include <vector>

class CkestroDlg;
class CDialogMainPreview;
class CRenderSurface;

class CClientDriver {
public:
    CClientDriver();
    ~CClientDriver();   // closes the main window
    CClientDriver(const CClientDriver&) = delete;
    CClientDriver& operator=(const CClientDriver&) = delete;

    // Makes and shows the main window. 0; 1 not made; 2 it has no preview tab.
    int Start();
    // Ends the main window (the pages stop their streams and the monitor logs out).
    void Close();

    // Runs the event loop for iMs.
    static void Pump(int iMs);
    // Clicks tab 1 (device management), 2 (preview) or 3 (playback).
    void ShowTab(int iTab);

    // Waits until the preview device list has at least nRows rows (cameras online).
    bool WaitRows(int nRows, int iTimeoutMs);
    int RowCount() const;
    // A double-click on each of rows 0..nRows-1, one after the other; each waits until the grid has
    // one more occupied cell. The cells occupied.
    int OpenRows(int nRows, int iTimeoutMs);
    // Waits until cells 0..nCells-1 have each painted a picture.
    bool WaitPictures(int nCells, int iTimeoutMs);

    // What the cells' surfaces counted so far: pictures the decoders presented, pictures painted.
    struct SCellCount {
        long long llPresented = 0;
        long long llPainted = 0;
    };
    std::vector<SCellCount> CellCounts(int nCells) const;

    // Moves the PTZ head of the camera shown in a cell as the PTZ buttons do: iCommand (0 left,
    // 1 up, 2 right, 3 down, 8 zoom in, 9 zoom out) pressed for iMs, then released. 0; 1 no stream
    // in the cell; 2 the camera refused.
    int MoveHead(int iCell, int iCommand, int iMs);

    // A left click on a row: the grid's focus goes to its camera's cell.
    void FocusRow(int iRow);
    // The focus to a row's cell, then maximise.
    void MaximiseRow(int iRow);
    // Maximise again: the cells come back.
    void RestoreGrid();
    // The focus cell's stream to the full-screen window; true once it painted there.
    bool FullScreen(int iTimeoutMs);
    // Back from full screen (as Escape does).
    void LeaveFullScreen();

    QImage GrabMain() const;
    QImage GrabFullScreen() const;

private:
    CDialogMainPreview* _preview() const;
    CRenderSurface* _cell_surface(int iIndex) const;

    std::unique_ptr<CkestroDlg> m_pMain;
};
