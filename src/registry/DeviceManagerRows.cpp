/*
 * Turns a camera record into the data kept for a managed-list row, filters that data, and builds
 * the list item shown for it. FillRowTexts copies the ids and the five texts and leaves m_iStatus
 * and m_strStatus as they were. MgrListItem lays the kept texts out by column and adds the row
 * number.
 */
#include "registry/DeviceManagerRows.h"

void FillRowTexts(SMgrRowData& row, const CameraInfo& camera)
{
    row.m_iAppCamId = camera.lAppCamID;
    row.m_lCameraID = camera.lCameraID;
    row.m_strName = RecordText(camera.szName);
    row.m_strIp = RecordText(camera.szIp);
    row.m_strSerial = RecordText(camera.szSerial);
    row.m_strModel = RecordText(camera.szModel);
    row.m_strVersion = RecordText(camera.szVersion);
}

bool MgrRowMatchesTrimmed(const SMgrRowData& row, const QString& strText)
{
    if (strText.isEmpty())
        return true;
    // The status text is not among the searched fields, so the filter never matches on a camera's
    // connection status.
    for (const QString* pField : {&row.m_strName, &row.m_strIp, &row.m_strSerial, &row.m_strModel, &row.m_strVersion}) {
        if (pField->contains(strText, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Row index 0 gives "001" and 41 gives "042". From index 999 on, the number grows to four digits.
QString MgrRowNumber(int iRow) { return QString::asprintf("%03d", iRow + 1); }

SListItem MgrListItem(const SMgrRowData& row, int iRow)
{
    SListItem item;
    item.m_vecTexts.resize(MGR_COL_COUNT);
    item.m_vecTexts[MGR_COL_INDEX] = MgrRowNumber(iRow);
    item.m_vecTexts[MGR_COL_NAME] = row.m_strName;
    item.m_vecTexts[MGR_COL_IP] = row.m_strIp;
    item.m_vecTexts[MGR_COL_SERIAL] = row.m_strSerial;
    item.m_vecTexts[MGR_COL_MODEL] = row.m_strModel;
    item.m_vecTexts[MGR_COL_VERSION] = row.m_strVersion;
    item.m_vecTexts[MGR_COL_STATUS] = row.m_strStatus;
    item.m_uData = static_cast<std::uintptr_t>(row.m_iAppCamId);
    // Casting through unsigned first keeps a negative camera id from being sign-extended, so -1
    // becomes 0xFFFFFFFF rather than all bits set in a 64-bit value.
    item.m_uData2 = static_cast<std::uintptr_t>(static_cast<unsigned>(row.m_lCameraID));
    return item;
}
