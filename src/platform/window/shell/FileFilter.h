#pragma once
// File-dialog filters in the classic "Name|*.a;*.b|Other|*.c||" form, their Qt form
// ("Name (*.a *.b);;Other (*.c)") and what a dialog's answer means: full path, file title,
// extension of the chosen filter, folder. Pure functions, no dialog.

#include <QString>
#include <QStringList>

#include <vector>

struct SFileFilter {
    QString strName;        // display name as given
    QStringList patterns;   // "*.png", ...
};

// At most this many filters are taken from one string.
constexpr int kMaxFileFilters = 64;

std::vector<SFileFilter> ParseMfcFilter(const QString& strMfc);
QString QtFilterEntry(const SFileFilter& filter);   // "PNG (*.png)"
QString MfcFilterToQt(const QString& strMfc);       // entries joined by ";;"
QString FilterExtension(const SFileFilter& filter); // ".png" from "*.png"; empty for "*.*" / "*"

struct SFileDialogResult {
    QString strPath;    // full path
    QString strTitle;   // file name without its extension
    QString strExt;     // extension of the chosen filter (".png"), else of the file name
    QString strFolder;  // path up to the last "/" ("/" for the root)
    int iFilterIndex = 0;   // 1-based, as the classic dialog reports it; 0 without filters
};

// Derives the result from the chosen path and the 0-based index of the chosen filter. In save
// mode a name without an extension gets the chosen filter's extension (else strDefaultExt).
SFileDialogResult DeriveFileResult(const QString& strChosenPath, const std::vector<SFileFilter>& filters,
                                   int iChosenFilter, bool bSave, const QString& strDefaultExt = {});
