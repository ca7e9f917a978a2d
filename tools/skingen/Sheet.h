#pragma once
// Contact sheet: every generated picture (as it looks after JPEG encoding) on one PNG, for review.

#include <QRect>
#include <QString>

// Rows whose folder + name match the regular expression strFilter (all when empty), in the given language folders.
// Small pictures are enlarged iZoom times; a non-empty crop keeps only that part of the sheet.
// Returns 0 on success, 1 when nothing matched, 2 when the file cannot be written.
int WriteContactSheet(const QString& strPath, const QString& strFilter, bool bCn, bool bEn, int iZoom,
                      const QRect& crop);
