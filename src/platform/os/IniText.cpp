/*
 * Turns INI text into a stream of classified lines without copying the text. ForEachIniLine finds
 * each line's byte range and break, skips a UTF-8 byte order mark on the first line, and passes
 * the content to _classify, which trims blanks and sorts the line into section, key or other.
 * IniNamesEqual and IniTrim give callers the same ASCII case folding and blank set that the
 * classifier uses.
 */
#include "platform/os/IniText.h"

#include <algorithm>
#include <cstring>

namespace {

bool _is_blank(char c)
{
    // Newline is not in the set because lines are already split at '\n'. A CR inside a line is
    // trimmed like a space when it sits at either end.
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

char _lower(char c)
{
    // Only ASCII letters fold. Bytes of UTF-8 sequences stay as they are, so non-ASCII names must
    // match byte for byte.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// [b, e) trimmed of blanks.
void _trim_range(const char*& b, const char*& e)
{
    while (b < e && _is_blank(*b)) {
        ++b;
    }
    while (e > b && _is_blank(e[-1])) {
        --e;
    }
}

void _classify(const char* b, const char* e, SIniLine& line)
{
    // A NUL ends what can be read from the line.
    if (const void* nul = std::memchr(b, '\0', static_cast<size_t>(e - b))) {
        e = static_cast<const char*>(nul);
    }
    _trim_range(b, e);
    line.m_bBlank = b == e;
    // A comment line stays INILINE_OTHER with m_bBlank false, so it can still be told apart from
    // an empty line.
    if (b == e || *b == ';' || *b == '#') {
        return;
    }
    if (*b == '[') {
        const char* nb = b + 1;
        const char* ne = static_cast<const char*>(std::memchr(nb, ']', static_cast<size_t>(e - nb)));
        // Without ']', the name runs to the end of the line, so "[ main " gives "main". Text after
        // a ']' is ignored.
        if (ne == nullptr) {
            ne = e;
        }
        _trim_range(nb, ne);
        line.m_iType = INILINE_SECTION;
        line.m_strName.assign(nb, ne);
        return;
    }
    // The first '=' splits the line, so "a=b=c" gives key "a" and value "b=c". A line without '='
    // stays INILINE_OTHER.
    const char* eq = static_cast<const char*>(std::memchr(b, '=', static_cast<size_t>(e - b)));
    if (eq == nullptr) {
        return;
    }
    const char* kb = b;
    const char* ke = eq;
    _trim_range(kb, ke);
    // An empty key, as in "=x", leaves the line uninterpreted.
    if (kb == ke) {
        return;
    }
    const char* vb = eq + 1;
    const char* ve = e;
    _trim_range(vb, ve);
    line.m_iType = INILINE_KEY;
    line.m_strName.assign(kb, ke);
    line.m_strValue.assign(vb, ve);
}

}  // namespace

void ForEachIniLine(const std::string& text, const std::function<bool(const SIniLine&)>& visit)
{
    const char* base = text.data();
    const size_t size = text.size();
    size_t pos = 0;
    while (pos < size) {
        // A fresh SIniLine per line keeps names and flags of the previous line from leaking into
        // this one.
        SIniLine line;
        line.m_uBegin = pos;
        const void* nl = std::memchr(base + pos, '\n', size - pos);
        size_t contentEnd = nl != nullptr ? static_cast<size_t>(static_cast<const char*>(nl) - base) : size;
        // m_uEnd includes the '\n' so the next line starts right after it. contentEnd excludes the
        // break, and a CR just before it is dropped and recorded in m_bCrLf.
        line.m_uEnd = nl != nullptr ? contentEnd + 1 : size;
        line.m_bHasBreak = nl != nullptr;
        if (line.m_bHasBreak && contentEnd > pos && base[contentEnd - 1] == '\r') {
            line.m_bCrLf = true;
            --contentEnd;
        }
        size_t contentBegin = pos;
        // The mark is skipped only at offset 0. m_uBegin stays 0, so the line's byte range still
        // covers the mark.
        if (pos == 0 && size >= 3 && std::memcmp(base, "\xEF\xBB\xBF", 3) == 0) {
            contentBegin = std::min<size_t>(3, contentEnd);
        }
        _classify(base + contentBegin, base + contentEnd, line);
        pos = line.m_uEnd;
        if (!visit(line)) {
            return;
        }
    }
}

bool IniNamesEqual(const std::string& a, const std::string& b)
{
    // Different byte lengths never match; no Unicode case folding is attempted.
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (_lower(a[i]) != _lower(b[i])) {
            return false;
        }
    }
    return true;
}

std::string IniTrim(const std::string& s)
{
    const char* b = s.data();
    const char* e = b + s.size();
    _trim_range(b, e);
    return std::string(b, e);
}
