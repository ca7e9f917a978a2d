#include "registry/DeviceManagerRows.h"

QString RecordText(const char* pField, size_t nField)
{
    const std::string str = CameraText(pField, nField);
    return QString::fromUtf8(str.data(), static_cast<qsizetype>(str.size()));
}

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

bool MgrRowMatches(const SMgrRowData& row, const QString& strFilter)
{
    return MgrRowMatchesTrimmed(row, strFilter.trimmed());
}

bool MgrRowMatchesTrimmed(const SMgrRowData& row, const QString& strText)
{
    if (strText.isEmpty())
        return true;
    for (const QString* pField : {&row.m_strName, &row.m_strIp, &row.m_strSerial, &row.m_strModel, &row.m_strVersion}) {
        if (pField->contains(strText, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QString MgrRowNumber(int iRow) { return QString::asprintf("%03d", iRow + 1); }
