/*
 * Builds the display text for one firmware upgrade progress report: the code picks a Chinese and
 * an English status, English adds a detail line from the library's text, and Chinese returns the
 * status alone.
 */
#include "camera/session/commands/UpgradeProgressText.h"

#include "skin/SkinPaths.h"

#include <cstring>

namespace {

struct SStatusText {
    const char* m_pszChinese;
    const char* m_pszEnglish;
};

SStatusText _status_of(int iCode)
{
    switch (iCode) {
    case 0: return {"升级完成，准备重启", "Writing image complate,reboot"};
    case 3:
    case 4: return {"准备升级", "Ready to upgrade"};
    case 5: return {"正在上传升级文件", "Uploading image data"};
    case 6: return {"上传完成", "Upload image data complate"};
    case 7: return {"写入固件信息", "Writing image"};
    case 8: return {"正在写入", "Writing image percent"};
    // Codes not listed, such as 1 or 2, fall here and get their own number written into %d.
    default: return {"升级过程发生异常：错误码%d", "Exception happened:err_code %d"};
    }
}

}  // namespace

QString UpgradeProgressMessage(int iLanguage, int iCode, const char* pszText)
{
    const bool bEnglish = iLanguage == kLanguageEnglish;
    const SStatusText texts = _status_of(iCode);
    QString strStatus = QString::fromUtf8(bEnglish ? texts.m_pszEnglish : texts.m_pszChinese);
    if (strStatus.contains(QStringLiteral("%d")))
        strStatus.replace(QStringLiteral("%d"), QString::number(iCode));
    if (!bEnglish)
        return strStatus + QStringLiteral(" \n");

    // strnlen stops at kUpgradeTextMax, so a text without a NUL is read no further.
    const size_t nText = pszText ? strnlen(pszText, kUpgradeTextMax) : 0;
    QString strDetail;
    if (iCode == 8) {
        // The first byte is read as signed, so a byte of 200 shows as -56; an empty text shows 0.
        const int iPercent = nText > 0 ? static_cast<int>(static_cast<signed char>(pszText[0])) : 0;
        strDetail = QStringLiteral("write percent %1%").arg(iPercent);
    } else {
        strDetail = QString::fromLocal8Bit(pszText, static_cast<qsizetype>(nText));
    }
    return QStringLiteral("Status:{%1};\nDetail:{%2};").arg(strStatus, strDetail);
}
