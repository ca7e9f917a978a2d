/*
 * Turns classic pipe-separated filter strings into SFileFilter records and Qt name-filter entries.
 * It also turns a dialog's chosen path and filter index into a path, title, extension and folder.
 * ParseMfcFilter feeds both QtFilterEntry and FilterExtension. DeriveFileResult uses
 * FilterExtension and the two local helpers to add a missing extension in save mode and to split
 * the name. Apart from one cached regular expression, the functions keep no state.
 */
#include "platform/window/shell/FileFilter.h"

#include <QRegularExpression>

namespace {

QString _dotted(const QString& strExt)
{
    if (strExt.isEmpty())
        return {};
    return strExt.startsWith('.') ? strExt : QStringLiteral(".") + strExt;
}

// Extension of a file name (".png"), empty without one.
QString _ext_of_name(const QString& strName)
{
    const int iDot = strName.lastIndexOf('.');
    // A leading or trailing dot does not count as an extension: ".profile" and "name." both give
    // an empty result, while "a.tar.gz" gives ".gz".
    if (iDot <= 0 || iDot == strName.size() - 1)
        return {};
    return strName.mid(iDot);
}

} // namespace

std::vector<SFileFilter> ParseMfcFilter(const QString& strMfc)
{
    std::vector<SFileFilter> filters;
    const QStringList parts = strMfc.split('|');
    // Parts are read as name/pattern pairs, an odd trailing part is ignored, and at most
    // kMaxFileFilters filters are taken. For example, "A|*.a|B|*.b||" splits into A, *.a, B, *.b
    // and two empty parts, and yields two filters.
    for (int i = 0; i + 1 < parts.size() && int(filters.size()) < kMaxFileFilters; i += 2) {
        const QString strName = parts[i].trimmed();
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
            const QString strPattern = p.trimmed();
            if (!strPattern.isEmpty())
                patterns << strPattern;
        }
        // The first pair with an empty name or no patterns ends parsing, so any pairs after it are
        // dropped.
        if (strName.isEmpty() || patterns.isEmpty())
            break;   // an empty part is the end of the list ("||")
        filters.push_back(SFileFilter{strName, patterns});
    }
    return filters;
}

QString QtFilterEntry(const SFileFilter& filter)
{
    const QString strPatterns = filter.patterns.join(' ');
    // A name that already ends with its patterns in brackets ("JPG (*.jpg)") is a complete entry.
    static const QRegularExpression reTail(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    // The name "JPG (*.jpg;*.jpeg)" with patterns *.jpg and *.jpeg has a bracket tail that splits
    // into the same list in the same order, so the name is returned as it is. "JPG (*.jpg)" with
    // those same two patterns differs, so " (*.jpg *.jpeg)" is appended to it.
    const QRegularExpressionMatch m = reTail.match(filter.strName);
    if (m.hasMatch()) {
        QStringList inBrackets = m.captured(1).split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts);
        if (inBrackets == filter.patterns)
            return filter.strName.trimmed();
    }
    return filter.strName + QStringLiteral(" (") + strPatterns + QStringLiteral(")");
}

QString MfcFilterToQt(const QString& strMfc)
{
    QStringList entries;
    for (const SFileFilter& f : ParseMfcFilter(strMfc))
        entries << QtFilterEntry(f);
    return entries.join(QStringLiteral(";;"));
}

QString FilterExtension(const SFileFilter& filter)
{
    if (filter.patterns.isEmpty())
        return {};
    const QString& p = filter.patterns.front();
    // Only the first pattern counts, and only in the form "*.x" with something after the dot, so
    // "*.*", "*.jp?" and "*" all give an empty result.
    if (!p.startsWith(QStringLiteral("*.")) || p.size() < 3)
        return {};
    const QString strExt = p.mid(1);   // ".png"
    if (strExt.contains('*') || strExt.contains('?'))
        return {};
    return strExt;
}

SFileDialogResult DeriveFileResult(const QString& strChosenPath, const std::vector<SFileFilter>& filters,
                                   int iChosenFilter, bool bSave, const QString& strDefaultExt)
{
    SFileDialogResult r;
    if (strChosenPath.isEmpty())
        return r;
    const bool bHasFilter = iChosenFilter >= 0 && iChosenFilter < int(filters.size());
    const QString strFilterExt = bHasFilter ? FilterExtension(filters[size_t(iChosenFilter)]) : QString();
    // The reported index is 1-based, so a 0-based 2 reports 3. An unknown index reports 1 when
    // filters exist and 0 when there are none.
    r.iFilterIndex = bHasFilter ? iChosenFilter + 1 : (filters.empty() ? 0 : 1);

    QString strPath = strChosenPath;
    const int iSlash = strPath.lastIndexOf('/');
    QString strName = iSlash >= 0 ? strPath.mid(iSlash + 1) : strPath;
    // An extension is added only in save mode and only to a name without one. "/tmp/report" under
    // "*.csv" becomes "/tmp/report.csv". Without a filter extension the dotted default is used,
    // and an empty default adds nothing.
    if (bSave && !strName.isEmpty() && _ext_of_name(strName).isEmpty()) {
        const QString strAdd = !strFilterExt.isEmpty() ? strFilterExt : _dotted(strDefaultExt);
        strPath += strAdd;
        strName += strAdd;
    }
    r.strPath = strPath;
    // "/tmp/report.csv" gives the folder "/tmp" and "/report" gives "/", while a path without any
    // slash leaves the folder empty.
    if (iSlash > 0)
        r.strFolder = strPath.left(iSlash);
    else if (iSlash == 0)
        r.strFolder = QStringLiteral("/");
    const QString strNameExt = _ext_of_name(strName);
    r.strTitle = strNameExt.isEmpty() ? strName : strName.left(strName.size() - strNameExt.size());
    // The filter's extension wins over the name's: saving "pic.jpg" under "*.png" keeps the path
    // ending in ".jpg" but reports ".png".
    r.strExt = !strFilterExt.isEmpty() ? strFilterExt : strNameExt;
    return r;
}
