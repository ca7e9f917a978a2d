#pragma once
// Line model of a private-profile (INI) text: where each line starts and ends and what it is.
// Used by the INI reader and writer; knows nothing of files.

#include <cstddef>
#include <functional>
#include <string>

enum EIniLineType {
    INILINE_OTHER = 0,    // blank, comment or unreadable line: kept, never interpreted
    INILINE_SECTION = 1,  // "[name]"
    INILINE_KEY = 2,      // "name=value"
};

struct SIniLine {
    size_t m_uBegin = 0;       // first byte of the line in the text
    size_t m_uEnd = 0;         // one past the line break (or the end of the text)
    bool m_bHasBreak = false;  // the line ends with "\n"
    bool m_bCrLf = false;      // ... and the break is "\r\n"
    int m_iType = INILINE_OTHER;
    bool m_bBlank = false;     // nothing but blanks (or nothing readable)
    std::string m_strName;   // section or key name, blanks trimmed, spelling as written
    std::string m_strValue;  // key lines: the value, blanks trimmed
};

// Splits text into lines, classifies each and hands them to visit in order until it returns
// false. Tolerates anything: a UTF-8 byte order mark, "\r\n" breaks, a missing final break, NUL
// bytes (the rest of that line is ignored), very long lines. A "[" line without "]" names the
// section by the rest of the line. Lines are not collected, so memory stays flat for any text.
void ForEachIniLine(const std::string& text, const std::function<bool(const SIniLine&)>& visit);

// Section and key names compare without regard to ASCII letter case.
bool IniNamesEqual(const std::string& a, const std::string& b);

// Blanks (space, tab, CR, VT, FF) removed from both ends.
std::string IniTrim(const std::string& s);
