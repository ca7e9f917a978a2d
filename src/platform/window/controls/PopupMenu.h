#pragma once
// CPopupMenu: a context menu of numbered commands. Track shows it at a screen point and, after it
// has closed, posts the chosen command to the owner as WM_COMMAND(MAKEWPARAM(id, 0), 0), so the
// owner handles it after whatever the code calling Track does next.

#include <QPoint>
#include <QString>

#include <vector>

class CWnd;

class CPopupMenu {
public:
    void Append(unsigned nID, const QString& strText, bool bChecked = false);
    void Separator();
    void RemoveAll() { m_vecItems.clear(); }
    int GetCount() const { return int(m_vecItems.size()); }

    // Shows the menu (UI thread) and returns the chosen id, 0 when closed without a choice.
    unsigned Track(const QPoint& ptScreen, CWnd* pOwner);

private:
    struct SItem {
        unsigned nID = 0;
        QString strText;
        bool bChecked = false;
        bool bSeparator = false;
    };
    std::vector<SItem> m_vecItems;
};
