#pragma once
// The data kept beside each row of the managed list: the camera's ids, its status byte and the
// texts its row shows, so that a row can be removed (filter) and shown again unchanged.

#include "platform/window/controls/ListCtrl.h"
#include "registry/model/CameraInfo.h"
#include "registry/model/RecordText.h"

#include <QString>

struct SMgrRowData {
    int m_iAppCamId = 0;
    int m_lCameraID = 0;
    int m_iStatus = 0;
    QString m_strName;
    QString m_strIp;
    QString m_strSerial;
    QString m_strModel;
    QString m_strVersion;
    QString m_strStatus;
};

// Columns of the managed list.
enum EMgrColumn : int {
    MGR_COL_INDEX = 0,
    MGR_COL_NAME = 1,
    MGR_COL_IP = 2,
    MGR_COL_SERIAL = 3,
    MGR_COL_MODEL = 4,
    MGR_COL_VERSION = 5,
    MGR_COL_STATUS = 6,
    MGR_COL_COUNT = 7,
};


// Fills the row texts name, IP, serial number, model and version from a record.
void FillRowTexts(SMgrRowData& row, const CameraInfo& camera);

// The managed list's filter, given the text already trimmed at both ends (so a pass over many rows
// trims it once): a camera matches when the text occurs, without regard to case, in its name, IP
// address, serial number, model or version. An empty text matches every camera.
bool MgrRowMatchesTrimmed(const SMgrRowData& row, const QString& strText);

// The row number text of column 0 ("%03d", 1-based).
QString MgrRowNumber(int iRow);

// The managed list's row for a camera at row iRow: number, the kept texts, the app camera id as
// the first value and the camera id (when there is one) as the second.
SListItem MgrListItem(const SMgrRowData& row, int iRow);
