/*
 * RunFilter prepares a working folder and camera list, opens the client's main window, waits for
 * the device page to load and for the monitor to run, then types into the managed list's filter
 * box while a loop probe records stalls. The same typing then goes into a plain tree holding
 * copies of the managed list's rows, and then into a lone line edit, each as a reference. _type
 * drives all three runs. _keystroke times each key from its delivery to the forced repaint of the
 * widget it is given. The plain tree copies the rows the page shows, so it runs only after the
 * client part.
 */
#include "FilterRun.h"

#include "LoopProbe.h"

#include "platform/window/MessageQueue.h"
#include "registry/DialogDeviceManager.h"

#include <QApplication>
#include <QEventLoop>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace devbench {

namespace {

// Lets the event loop run for iMs.
void _pump(int iMs)
{
    // The condition never holds, so the wait ends only when its time runs out.
    WaitPumping([] { return false; }, iMs, iMs);
}

// One keystroke into the edit, timed until the list's visible part has been painted.
double _keystroke(QLineEdit* pEdit, QWidget* pPainted, Qt::Key key, const QString& strText)
{
    // The timing starts before delivery. sendEvent delivers synchronously, so the text change and
    // any textChanged handlers run inside these calls.
    const int64_t t0 = NowNs();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, strText);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, strText);
    QApplication::sendEvent(pEdit, &press);
    QApplication::sendEvent(pEdit, &release);
    // Work the change posted (layouts, updates), then paint what is visible now.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // repaint() paints at once rather than scheduling an update, so the painting of the visible
    // rows falls inside the timing.
    pPainted->repaint();
    // Nanoseconds to milliseconds, e.g. 3,500,000 ns gives 3.5 ms.
    return static_cast<double>(NowNs() - t0) / 1e6;
}

// The text typed key by key, then erased key by key; nRounds times.
void _type(QLineEdit* pEdit, QWidget* pPainted, const SFilterOptions& opt, SKeyFigures& figures)
{
    const QString strText = QString::fromStdString(opt.m_strText);
    for (int r = 0; r < opt.m_nRounds; ++r) {
        for (const QChar ch : strText) {
            // Qt::Key codes for ASCII letters equal their upper-case codes, so 'c' becomes Key_C.
            // The event text keeps the original character, so the edit inserts it as typed. Digits
            // map to their own codes.
            const Qt::Key key = ch == QLatin1Char(' ') ? Qt::Key_Space : static_cast<Qt::Key>(ch.toUpper().unicode());
            // One sample per keystroke. With "camera 12" (9 characters) and 3 rounds that is 9
            // typed plus 9 erased per round, 54 samples in all.
            figures.m_vecMs.push_back(_keystroke(pEdit, pPainted, key, QString(ch)));
            // The pause lies outside the timing, so work left over from one key is not charged to
            // the next.
            _pump(opt.m_iKeyGapMs);
        }
        // One backspace per character leaves the edit empty, so each round starts from the
        // unfiltered list.
        for (qsizetype i = 0; i < strText.size(); ++i) {
            figures.m_vecMs.push_back(_keystroke(pEdit, pPainted, Qt::Key_Backspace, QString()));
            _pump(opt.m_iKeyGapMs);
        }
    }
}

// The same rows in a plain tree widget that hides the rows the text does not match.
void _plain_list(CDialogDeviceManager& page, const SFilterOptions& opt, SKeyFigures& figures)
{
    // The children are parented to this stack widget, so all of them go away when the function
    // returns.
    QWidget top;
    top.resize(1014, 659);
    auto* pLayout = new QVBoxLayout(&top);
    auto* pEdit = new QLineEdit(&top);
    auto* pTree = new QTreeWidget(&top);
    pLayout->addWidget(pEdit);
    pLayout->addWidget(pTree);
    // Uniform row heights let the view skip measuring each row, as a plain list would be set up.
    pTree->setColumnCount(MGR_COL_COUNT);
    pTree->setRootIsDecorated(false);
    pTree->setUniformRowHeights(true);
    CSkinListCtrl& list = page.GetManagedList();
    QList<QTreeWidgetItem*> items;
    // Every row's text in every column is copied from the managed list as it stands at this
    // moment.
    for (int i = 0; i < list.GetItemCount(); ++i) {
        QStringList texts;
        for (int c = 0; c < MGR_COL_COUNT; ++c)
            texts << list.GetItemText(i, c);
        items << new QTreeWidgetItem(texts);
    }
    pTree->addTopLevelItems(items);
    // Trimmed text; an empty filter shows every row. Otherwise a row stays visible if any column
    // from MGR_COL_NAME to MGR_COL_VERSION contains the text, ignoring case. The loop stops at the
    // first match.
    QObject::connect(pEdit, &QLineEdit::textChanged, pTree, [pTree](const QString& strFilter) {
        const QString strText = strFilter.trimmed();
        for (int i = 0; i < pTree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* pItem = pTree->topLevelItem(i);
            bool bMatch = strText.isEmpty();
            for (int c = MGR_COL_NAME; c <= MGR_COL_VERSION && !bMatch; ++c)
                bMatch = pItem->text(c).contains(strText, Qt::CaseInsensitive);
            pItem->setHidden(!bMatch);
        }
    });
    // Shown and pumped before typing, so the first layout and paint are not counted in the first
    // keystroke.
    top.show();
    _pump(100);
    // The viewport is where the rows are drawn, so it is the widget repainted after each key.
    _type(pEdit, pTree->viewport(), opt, figures);
}

// The cheapest case: the same keystrokes into a bare edit, repainting only the edit itself. It
// gives the base cost of delivering events and painting.
void _empty_round_trip(const SFilterOptions& opt, SKeyFigures& figures)
{
    QWidget top;
    top.resize(300, 60);
    auto* pEdit = new QLineEdit(&top);
    pEdit->resize(280, 24);
    top.show();
    _pump(100);
    _type(pEdit, pEdit, opt, figures);
}

}  // namespace

double SKeyFigures::Median() const { return Percentile(m_vecMs, 0.5); }

// An empty sample set gives 0 rather than dereferencing an empty range.
double SKeyFigures::Max() const { return m_vecMs.empty() ? 0 : *std::max_element(m_vecMs.begin(), m_vecMs.end()); }

int RunFilter(const SBenchPaths& paths, const SFilterOptions& opt, SFilterResult& result)
{
    // Each set-up failure prints its reason and returns 1 before any timing.
    CClientFolder work(paths, opt.m_strLanguage);
    if (!work.Ok()) {
        std::fprintf(stderr, "no working folder\n");
        return 1;
    }
    if (work.WriteCameraList(opt.m_nRecords, opt.m_strFirstIp) != 0) {
        std::fprintf(stderr, "vantrel-camlist failed\n");
        return 1;
    }
    CClientWindow client;
    if (!client.Ok()) {
        std::fprintf(stderr, "the main window was not made\n");
        return 1;
    }
    CDialogDeviceManager& page = *client.Page();
    WaitPumping([&] { return page.IsLoaded(); }, 10);
    // The first monitor rounds have gone by: statuses are shown, the monitor keeps trying.
    _pump(6000);
    // Counted before the filter box is opened, so this is the full row count.
    result.m_nRowsSeen = page.GetManagedList().GetItemCount();

    // The filter button's handler runs first. The box's widget is then fetched by its id and must
    // cast to QLineEdit, and the list's widget must cast to QTreeWidget.
    page.OnBtnFilterMgr();
    auto* pEdit = qobject_cast<QLineEdit*>(page.GetDlgItem(CDialogDeviceManager::kIdFilterMgr)->GetWidget());
    auto* pTree = qobject_cast<QTreeWidget*>(page.GetManagedList().GetWidget());
    if (!pEdit || !pTree) {
        std::fprintf(stderr, "no filter box or list widget\n");
        return 1;
    }
    // A 2 ms interval. The probe is created on this thread, so it measures this thread's event
    // loop, and it runs only during the client's typing.
    CLoopProbe probe(2);
    probe.Start();
    _type(pEdit, pTree->viewport(), opt, result.m_client);
    probe.Stop();
    result.m_dStallMaxMs = probe.MaxLateMs();

    // The probe is stopped by now, so the two reference runs add nothing to m_dStallMaxMs.
    _plain_list(page, opt, result.m_plainList);
    _empty_round_trip(opt, result.m_emptyRoundTrip);
    return 0;
}

}  // namespace devbench
