#include "platform/window/controls/PopupMenu.h"

#include "platform/window/MessageQueue.h"
#include "platform/window/Wnd.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

void CPopupMenu::Append(unsigned nID, const QString& strText, bool bChecked)
{
    m_vecItems.push_back(SItem{nID, strText, bChecked, false});
}

void CPopupMenu::Separator() { m_vecItems.push_back(SItem{0, {}, false, true}); }

unsigned CPopupMenu::Track(const QPoint& ptScreen, CWnd* pOwner)
{
    if (!IsUiThread() || m_vecItems.empty())
        return 0;
    QMenu menu;   // no parent: the owner may go away while the menu is open
    for (const SItem& item : m_vecItems) {
        if (item.bSeparator) {
            menu.addSeparator();
            continue;
        }
        QAction* pAction = menu.addAction(item.strText);
        pAction->setData(item.nID);
        if (item.bChecked) {
            pAction->setCheckable(true);
            pAction->setChecked(true);
        }
    }
    // The owner may be gone when the menu returns; only its handle is kept.
    HWND hOwner = pOwner ? pOwner->GetSafeHwnd() : nullptr;
    QAction* pChosen = menu.exec(ptScreen);
    if (!pChosen)
        return 0;
    const unsigned nID = pChosen->data().toUInt();
    if (hOwner)
        ::PostMessage(hOwner, WM_COMMAND, MAKEWPARAM(nID, 0), 0);
    return nID;
}
