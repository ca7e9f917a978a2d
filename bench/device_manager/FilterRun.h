#pragma once
// Part (b): typing in the managed list's filter box with many cameras listed. Each keystroke is
// timed from the key event to the list updated and its visible rows painted. The cameras' addresses
// are on loopback with nothing listening, so the monitor runs as in the client and every login
// attempt is refused at once (no connection is ever made). References in the same run: the same
// keystrokes into a plain QTreeWidget of the same rows that hides what does not match, and the
// keystrokes into a lone line edit (an empty event-loop round trip and paint).
#include "BenchClient.h"

#include <string>
#include <vector>

namespace devbench {

struct SFilterOptions {
    int m_nRecords = 10000;
    std::string m_strFirstIp = "127.91.0.2";
    std::string m_strLanguage = "en";
    std::string m_strText = "camera 12";   // typed, then erased again with backspaces
    int m_nRounds = 3;
    int m_iKeyGapMs = 120;                 // the pause between keystrokes (typing pace)
    bool m_bEachKey = false;               // print every keystroke's time too
};

struct SKeyFigures {
    std::vector<double> m_vecMs;
    double Median() const;
    double Max() const;
};

struct SFilterResult {
    SKeyFigures m_client;
    SKeyFigures m_plainList;
    SKeyFigures m_emptyRoundTrip;
    int m_nRowsSeen = 0;   // rows of the list before typing
    double m_dStallMaxMs = 0;   // event loop lateness over the whole typing, keystrokes included
};

// 0 measured; 1 set-up failed (the reason on stderr).
int RunFilter(const SBenchPaths& paths, const SFilterOptions& opt, SFilterResult& result);

}  // namespace devbench
