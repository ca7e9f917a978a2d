#pragma once
// CDlgDeviceListBase: the base of the camera lists on the preview and the playback tabs — a dialog
// with its panel picture and its template id, and the row operations those lists share. Each row
// carries two 32-bit values, the camera's lCameraID (first value) and its app camera id lAppCamID
// (second value); column 0 shows the row number (1, 2, 3 ...), column 1 the camera.
//
// Row cells are painted on the light background RGB(242, 242, 242) with dark text, so the rows
// stay readable although the lists' normal text colour is a light grey.
//
// Threads: user-interface thread (the list control refuses other threads).

#include "platform/window/Dialog.h"
#include "platform/window/controls/ListCtrl.h"

#include <QImage>
#include <QRgb>
#include <QString>

struct CameraInfo;

class CDlgDeviceListBase : public CDialog {
public:
    static constexpr QRgb kRowBackColour = 0xF2F2F2;   // RGB(242, 242, 242)
    static constexpr QRgb kRowTextColour = 0x1B1D21;
    static constexpr int kColNumber = 0;
    static constexpr int kColCamera = 1;

    CDlgDeviceListBase(unsigned nIDTemplate, CWnd* pParent, QSize szTemplate);

    // Appends the camera's row unless a row with the record's lCameraID and lAppCamID exists.
    // Column 1 shows the name, or "address name" with bShowAddress. 0 appended; 1 the row was
    // there already; 2 null record; 3 the list refused the row.
    int InsertCam(CListCtrl& list, const CameraInfo* pCamera, int lAppCamID, bool bShowAddress);
    // Removes the row whose values are the record's lCameraID and lAppCamID and renumbers column 0.
    // 0 removed; 1 null record; 2 no such row (the rows are renumbered all the same).
    int DeleteCamRow(CListCtrl& list, const CameraInfo* pCamera);
    // Rewrites column 1 of the row with the record's app camera id. 0; 1 null record; 2 no row.
    int UpdateCamRow(CListCtrl& list, const CameraInfo* pCamera, bool bShowAddress = false);
    // Selects the row of an app camera id (and no other) and repaints; no row is selected for an
    // id without a row. Returns the row, -1 when none.
    int SelectCamRow(CListCtrl& list, int lAppCamID);

    // The values of a row (0 for a row that does not exist).
    static int RowCameraId(const CListCtrl& list, int iRow);
    static int RowAppCamId(const CListCtrl& list, int iRow);
    // The row with both values, -1 when none.
    static int FindCamRow(const CListCtrl& list, int lCameraID, int lAppCamID);
    // The first row with the app camera id, -1 when none.
    static int FindAppCamRow(const CListCtrl& list, int lAppCamID);
    // Column 0 of every row from iFirst on: its row number counted from 1.
    static void RenumberRows(CListCtrl& list, int iFirst = 0);
    // The camera's text for column 1.
    static QString CameraLabel(const CameraInfo& camera, bool bShowAddress);

    // The panel picture (also the window's background).
    void SetPanelImage(const QImage& img);
    const QImage& GetPanelImage() const { return m_imgPanel; }

private:
    QImage m_imgPanel;
};
