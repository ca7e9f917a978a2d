/*
 * Counts paints: the constructor puts a filter on qApp that sees each event before its receiver,
 * adds one for each Paint event of a widget under the label _what builds, and passes the event on.
 * PaintDifference turns two snapshots of the counts into the largest increases.
 */
#include "PaintCounter.h"

#include "platform/window/Wnd.h"
#include "platform/window/controls/RenderSurface.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace {

std::string _demangled(const char* pszName)
{
    int iStatus = 0;
    char* psz = abi::__cxa_demangle(pszName, nullptr, nullptr, &iStatus);
    // Falls back to the mangled name when demangling fails; free accepts the null it then gets.
    std::string str = iStatus == 0 && psz != nullptr ? psz : pszName;
    std::free(psz);
    return str;
}

std::string _what(const QWidget* pWidget)
{
    // Checked first, so all surfaces share one label whatever window wraps them.
    if (dynamic_cast<const CRenderSurface*>(pWidget) != nullptr)
        return "render surface";
    if (const CWnd* pWnd = CWnd::FromWidget(pWidget)) {
        std::string str = _demangled(typeid(*pWnd).name());
        // The id is appended only when it is non-zero, so controls of one class with different ids
        // are counted apart.
        if (pWnd->GetDlgCtrlID() != 0)
            str += " #" + std::to_string(pWnd->GetDlgCtrlID());
        return str;
    }
    return pWidget->metaObject()->className();
}

}  // namespace

CPaintCounter::CPaintCounter()
{
    qApp->installEventFilter(this);
}

CPaintCounter::~CPaintCounter()
{
    // The application object may already be gone when this is destroyed.
    if (qApp != nullptr)
        qApp->removeEventFilter(this);
}

bool CPaintCounter::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::Paint && pWatched->isWidgetType())
        ++m_mapCounts[_what(static_cast<QWidget*>(pWatched))];
    // False, so the widget still gets its paint.
    return false;
}

std::multimap<long long, std::string, std::greater<>> PaintDifference(const std::map<std::string, long long>& mapBefore,
                                                                       const std::map<std::string, long long>& mapAfter,
                                                                       size_t nTop)
{
    std::multimap<long long, std::string, std::greater<>> mapOut;
    for (const auto& [strWhat, llCount] : mapAfter) {
        const auto it = mapBefore.find(strWhat);
        // Labels new since the snapshot count from zero; unchanged labels are left out.
        const long long llDiff = llCount - (it == mapBefore.end() ? 0 : it->second);
        if (llDiff > 0)
            mapOut.emplace(llDiff, strWhat);
    }
    // Sorted largest first, so the last entry is the smallest; with nTop 6 and 8 entries, the two
    // smallest go.
    while (mapOut.size() > nTop)
        mapOut.erase(std::prev(mapOut.end()));
    return mapOut;
}
