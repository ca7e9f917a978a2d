/*
 * Runs a Qt file dialog set up from the classic open/save settings held by CFileDialogEx and
 * stores the choice as an SFileDialogResult. DoModal clears the previous result and refuses to run
 * off the UI thread. It then turns the parsed filters into Qt entries and, in save mode, keeps the
 * default suffix in step with the selected filter. Finally it passes the chosen path and filter
 * index to DeriveFileResult. The getters read m_result, so they describe only the latest DoModal.
 */
#include "platform/window/shell/FileDialog.h"

#include "platform/window/MessageQueue.h"
#include "platform/window/WinDefs.h"
#include "platform/window/Wnd.h"

#include <QDir>
#include <QFileDialog>
#include <QWidget>

CFileDialogEx::CFileDialogEx(bool bOpen, const QString& strDefaultExt, const QString& strDefaultName,
                             bool bOverwritePrompt, const QString& strFilter, CWnd* pParent)
    : m_bOpen(bOpen), m_strDefaultExt(strDefaultExt), m_strDefaultName(strDefaultName),
      m_bOverwritePrompt(bOverwritePrompt), m_vecFilters(ParseMfcFilter(strFilter)), m_pParent(pParent)
{
}

int CFileDialogEx::DoModal()
{
    // The result is cleared first so that a cancelled or refused call leaves empty getters rather
    // than the previous choice.
    m_result = {};
    if (!IsUiThread())
        return IDCANCEL;
    // The dialog is parented to the top-level window of the parent's widget, or to nothing when
    // there is no parent or widget.
    QFileDialog dlg(m_pParent && m_pParent->GetWidget() ? m_pParent->GetWidget()->window() : nullptr);
    // Qt's own dialog reports the chosen filter reliably on every desktop.
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setAcceptMode(m_bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dlg.setFileMode(m_bOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The overwrite question is skipped when opening a file or when the caller turned the prompt
    // off.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, m_bOpen || !m_bOverwritePrompt);
    if (!m_strTitle.isEmpty())
        dlg.setWindowTitle(m_strTitle);

    QStringList nameFilters;
    for (const SFileFilter& f : m_vecFilters)
        nameFilters << QtFilterEntry(f);
    if (!nameFilters.isEmpty()) {
        dlg.setNameFilters(nameFilters);
        // m_iInitialFilter is 0-based, and an index past the list falls back to the first entry;
        // for example, index 5 with 3 filters selects entry 0.
        const int iStart = m_iInitialFilter < nameFilters.size() ? m_iInitialFilter : 0;
        dlg.selectNameFilter(nameFilters[iStart]);
    }

    // The extension a bare name gets follows the chosen filter, so the overwrite question is
    // asked about the file that will really be written.
    auto applySuffix = [&](int iFilter) {
        // An index outside the list (indexOf gives -1 for unknown text) or a filter without a
        // plain extension, such as "*.*", uses the default extension instead. The dot is dropped
        // because Qt wants a bare suffix.
        QString strExt = iFilter >= 0 && iFilter < int(m_vecFilters.size()) ? FilterExtension(m_vecFilters[size_t(iFilter)])
                                                                            : QString();
        if (strExt.isEmpty())
            strExt = m_strDefaultExt;
        dlg.setDefaultSuffix(strExt.startsWith('.') ? strExt.mid(1) : strExt);
    };
    if (!m_bOpen) {
        applySuffix(m_iInitialFilter);
        // The lambda captures dlg and nameFilters by reference; both are locals of DoModal, and
        // the dialog and its connection end with them.
        QObject::connect(&dlg, &QFileDialog::filterSelected,
                         [&](const QString& strFilter) { applySuffix(int(nameFilters.indexOf(strFilter))); });
    }

    if (!m_strInitialDir.isEmpty())
        dlg.setDirectory(QDir(m_strInitialDir));
    if (!m_strDefaultName.isEmpty())
        dlg.selectFile(m_strDefaultName);

    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return IDCANCEL;
    // This is -1 when the selected text is not in the list, and DeriveFileResult then reports
    // filter 1 if any filters exist.
    const int iChosen = int(nameFilters.indexOf(dlg.selectedNameFilter()));
    m_result = DeriveFileResult(dlg.selectedFiles().front(), m_vecFilters, iChosen, !m_bOpen, m_strDefaultExt);
    // An empty derived path is reported as a cancel.
    return m_result.strPath.isEmpty() ? IDCANCEL : IDOK;
}
