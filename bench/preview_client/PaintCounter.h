#pragma once
// Counts the paint events of every widget of the application (an event filter on the application
// object), by what the widget is: "render surface" for the video surfaces, else the window class
// with its control id ("CTransText #1201"), else the Qt class. Shows which windows repaint while
// video plays, besides the cells' pictures. User-interface thread.
#include <QObject>

#include <map>
#include <string>

class CPaintCounter : public QObject {
public:
    CPaintCounter();             // installs itself on the application
    ~CPaintCounter() override;   // and removes itself

    std::map<std::string, long long> Counts() const { return m_mapCounts; }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    std::map<std::string, long long> m_mapCounts;
};

// The counts of after minus before, most first (at most nTop entries).
std::multimap<long long, std::string, std::greater<>> PaintDifference(const std::map<std::string, long long>& mapBefore,
                                                                       const std::map<std::string, long long>& mapAfter,
                                                                       size_t nTop);
