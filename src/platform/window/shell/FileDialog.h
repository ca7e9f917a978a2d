#pragma once
// CFileDialogEx: the open / save file dialog with classic filter strings. DoModal returns IDOK
// when a file was chosen, IDCANCEL otherwise; the getters then describe the choice.

#include "platform/window/shell/FileFilter.h"

#include <QString>

#include <vector>

class CWnd;

class CFileDialogEx {
public:
    // strDefaultExt without or with the dot ("dat" / ".dat"); strFilter in the classic form.
    CFileDialogEx(bool bOpen, const QString& strDefaultExt, const QString& strDefaultName, bool bOverwritePrompt,
                  const QString& strFilter, CWnd* pParent = nullptr);

    void SetInitialDir(const QString& strDir) { m_strInitialDir = strDir; }
    void SetFilterIndex(int iOneBased) { m_iInitialFilter = iOneBased > 0 ? iOneBased - 1 : 0; }
    void SetTitle(const QString& strTitle) { m_strTitle = strTitle; }

    int DoModal();

    QString GetPathName() const { return m_result.strPath; }
    QString GetFileTitle() const { return m_result.strTitle; }
    QString GetFileExt() const { return m_result.strExt; }     // extension of the chosen filter
    QString GetFolderPath() const { return m_result.strFolder; }
    int GetFilterIndex() const { return m_result.iFilterIndex; }
    const std::vector<SFileFilter>& GetFilters() const { return m_vecFilters; }

private:
    bool m_bOpen = true;
    QString m_strDefaultExt;
    QString m_strDefaultName;
    bool m_bOverwritePrompt = true;
    std::vector<SFileFilter> m_vecFilters;
    CWnd* m_pParent = nullptr;
    QString m_strInitialDir;
    QString m_strTitle;
    int m_iInitialFilter = 0;
    SFileDialogResult m_result;
};
