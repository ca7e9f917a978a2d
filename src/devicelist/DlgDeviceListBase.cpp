/*
 * Row operations shared by the camera lists: each row stores the camera id and the app camera id
 * as its two item values, column 0 holds the row number and column 1 the label. Insertion is keyed
 * on both ids, while update and selection look up the app camera id alone and take the first
 * match.
 */
#include "devicelist/DlgDeviceListBase.h"

#include "registry/model/CameraInfo.h"
#include "registry/model/RecordText.h"

#include "ZOVezovAza.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

// The row values are 32-bit: stored as their unsigned bits, read back signed.
std::uintptr_t _value(int v)
{
    // Going through uint32_t keeps the round trip exact: -1 is stored as 0xFFFFFFFF and _int reads
    // it back as -1.
    return static_cast<std::uintptr_t>(static_cast<uint32_t>(v));
}

int _int(std::uintptr_t u)
{
    return static_cast<int32_t>(static_cast<uint32_t>(u));
}

}  // namespace

CDlgDeviceListBase::CDlgDeviceListBase(unsigned nIDTemplate, CWnd* pParent, QSize szTemplate)
    : CDialog(nIDTemplate, pParent, szTemplate)
{
}

void CDlgDeviceListBase::SetPanelImage(const QImage& img)
{
    m_imgPanel = img;
    SetBackground(img);
}

int CDlgDeviceListBase::RowCameraId(const CListCtrl& list, int iRow)
{
    return _int(list.GetItemData(iRow));
}

int CDlgDeviceListBase::RowAppCamId(const CListCtrl& list, int iRow)
{
    return _int(list.GetItemData2(iRow));
}

int CDlgDeviceListBase::FindCamRow(const CListCtrl& list, int lCameraID, int lAppCamID)
{
    // Linear scan from the top; the first row holding both ids wins.
    for (int i = 0; i < list.GetItemCount(); ++i) {
        if (RowCameraId(list, i) == lCameraID && RowAppCamId(list, i) == lAppCamID)
            return i;
    }
    return -1;
}

int CDlgDeviceListBase::FindAppCamRow(const CListCtrl& list, int lAppCamID)
{
    for (int i = 0; i < list.GetItemCount(); ++i) {
        if (RowAppCamId(list, i) == lAppCamID)
            return i;
    }
    return -1;
}

void CDlgDeviceListBase::RenumberRows(CListCtrl& list, int iFirst)
{
    // A negative iFirst is treated as 0; row i gets the text i + 1.
    list.SetColumnTexts(kColNumber, std::max(iFirst, 0), [](int i) { return QString::number(i + 1); });
}

QString CDlgDeviceListBase::CameraLabel(const CameraInfo& camera, bool bShowAddress)
{
    const CameraInfo copy = CopyCameraInfo(camera);
    const QString strName = RecordText(copy.szName);
    if (!bShowAddress)
        return strName;
    return RecordText(copy.szIp) + QLatin1Char(' ') + strName;
}

int CDlgDeviceListBase::InsertCam(CListCtrl& list, const CameraInfo* pCamera, int lAppCamID, bool bShowAddress)
{
    if (!pCamera)
        return 2;
    const CameraInfo copy = CopyCameraInfo(*pCamera);
    const int lCameraID = copy.lCameraID;
    // A row is a duplicate only when both ids match, so one camera id may appear under several app
    // ids.
    if (FindCamRow(list, lCameraID, lAppCamID) >= 0)
        return 1;
    PrintLog(3, "CDlgDeviceListBase::InsertCam dwData lCameraID =%d dwDataEx appID=%d", lCameraID, lAppCamID);
    const int iCount = list.GetItemCount();
    // The new row is appended, so its number text is the count before insertion plus 1: a list of
    // 3 rows gets row 4.
    const int iRow = list.InsertItem(iCount, QString::number(iCount + 1));
    if (iRow < 0)
        return 3;
    list.SetItemData(iRow, _value(lCameraID));
    list.SetItemData2(iRow, _value(lAppCamID));
    list.SetItemText(iRow, kColCamera, CameraLabel(copy, bShowAddress));
    list.SetItemBkColor(iRow, -1, kRowBackColour);
    list.SetItemTextColor(iRow, -1, kRowTextColour);
    return 0;
}

int CDlgDeviceListBase::DeleteCamRow(CListCtrl& list, const CameraInfo* pCamera)
{
    if (!pCamera)
        return 1;
    const CameraInfo copy = CopyCameraInfo(*pCamera);
    const int iRow = FindCamRow(list, copy.lCameraID, copy.lAppCamID);
    if (iRow >= 0)
        list.DeleteItem(iRow);
    // The rows above a removed one keep their numbers.
    RenumberRows(list, std::max(iRow, 0));
    // Renumbering runs on both outcomes; only the result tells whether a row was removed.
    return iRow >= 0 ? 0 : 2;
}

int CDlgDeviceListBase::UpdateCamRow(CListCtrl& list, const CameraInfo* pCamera, bool bShowAddress)
{
    if (!pCamera)
        return 1;
    const CameraInfo copy = CopyCameraInfo(*pCamera);
    // Unlike DeleteCamRow, the row is found by the app camera id alone.
    const int iRow = FindAppCamRow(list, copy.lAppCamID);
    if (iRow < 0)
        return 2;
    list.SetItemText(iRow, kColCamera, CameraLabel(copy, bShowAddress));
    return 0;
}

int CDlgDeviceListBase::SelectCamRow(CListCtrl& list, int lAppCamID)
{
    const int iRow = FindAppCamRow(list, lAppCamID);
    // Clearing first leaves at most the found row selected.
    list.SelectNone();
    if (iRow >= 0)
        list.SetItemSelected(iRow, true);
    list.Invalidate();
    return iRow;
}
