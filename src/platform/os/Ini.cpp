/*
 * Reads and writes the key=value lines of settings files. Reads load the whole file, capped at 8
 * MiB, and walk its lines with ForEachIniLine, matching section and key names with IniNamesEqual.
 * A write reads the file, plans where the entry goes, rebuilds the whole text, and replaces the
 * file with WriteFileAtomic. Writes hold a process-wide mutex, so two writers in this process do
 * not lose each other's changes.
 */
#include "platform/os/Ini.h"

#include "platform/os/FileBytes.h"
#include "platform/os/IniText.h"

#include <climits>
#include <cstring>
#include <mutex>

namespace {

// A settings file is a few hundred bytes; anything beyond this is not one.
constexpr size_t kMaxIniBytes = 8u * 1024 * 1024;

std::mutex g_writeLock;  // one read-modify-write at a time within the process

// The name is checked after trimming, so a name made only of blanks is refused.
bool _name_ok(const char* name, const char* forbidden)
{
    if (name == nullptr) {
        return false;
    }
    const std::string trimmed = IniTrim(name);
    return !trimmed.empty() && trimmed.find_first_of(forbidden) == std::string::npos;
}

// A key that would read back as a comment or a section header cannot be written.
bool _key_ok(const char* key)
{
    if (!_name_ok(key, "=\r\n")) {
        return false;
    }
    // A key starting with ';', '#' or '[' would read back as a comment or a section header, so it
    // is refused.
    const char first = IniTrim(key)[0];
    return first != ';' && first != '#' && first != '[';
}

// Finds section/key in text. Returns INI_OK and value, or INI_NOT_FOUND.
int _find_value(const std::string& text, const std::string& section, const std::string& key, std::string& value)
{
    bool inSection = false;
    bool found = false;
    ForEachIniLine(text, [&](const SIniLine& line) {
        if (line.m_iType == INILINE_SECTION) {
            // Each section header resets inSection, so only keys under a header that matches the
            // section count. Keys before the first header never match.
            inSection = IniNamesEqual(line.m_strName, section);
        } else if (inSection && line.m_iType == INILINE_KEY && IniNamesEqual(line.m_strName, key)) {
            value = line.m_strValue;
            found = true;
            return false;
        }
        return true;
    });
    return found ? INI_OK : INI_NOT_FOUND;
}

int _read_value(const std::string& path, const char* section, const char* key, std::string& value)
{
    value.clear();
    if (section == nullptr || key == nullptr) {
        return INI_BAD_ARGUMENT;
    }
    std::string text;
    if (ReadFileBytes(path, kMaxIniBytes, text) != FILEBYTES_OK) {
        return INI_NO_FILE;
    }
    return _find_value(text, IniTrim(section), IniTrim(key), value);
}

// Bytes in the UTF-8 sequence starting at s[i]; a malformed sequence counts as one byte.
size_t _utf8_len(const std::string& s, size_t i)
{
    const auto lead = static_cast<unsigned char>(s[i]);
    size_t len = 1;
    // The length comes from the lead byte: C3 gives 2. If the sequence would run past the end, or
    // a following byte is not 10xxxxxx, it counts as 1 byte, so the cut never runs past the
    // string.
    if ((lead & 0xE0) == 0xC0) {
        len = 2;
    } else if ((lead & 0xF0) == 0xE0) {
        len = 3;
    } else if ((lead & 0xF8) == 0xF0) {
        len = 4;
    }
    if (i + len > s.size()) {
        return 1;
    }
    for (size_t k = 1; k < len; ++k) {
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return len;
}

// Cuts s to at most maxChars characters.
void _cap_chars(std::string& s, size_t maxChars)
{
    size_t i = 0;
    // With maxChars 0, the string becomes empty. With maxChars 1, "éa" (C3 A9 61) keeps C3 A9.
    for (size_t chars = 0; i < s.size() && chars < maxChars; ++chars) {
        i += _utf8_len(s, i);
    }
    s.resize(i);
}

// Leading integer of s: optional sign, digits, saturated. False when there are no digits.
bool _parse_leading_int(const std::string& s, int& out)
{
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        negative = s[i] == '-';
        ++i;
    }
    const size_t firstDigit = i;
    long long v = 0;
    // A negative value may reach 2147483648, so "-2147483649" gives INT_MIN and "99999999999"
    // gives INT_MAX.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        // Growth stops at the limit, so v*10+9 always fits in a long long. Further digits are read
        // but ignored.
        if (v < limit) {
            v = v * 10 + (s[i] - '0');
            if (v > limit) {
                v = limit;
            }
        }
    }
    if (i == firstDigit) {
        return false;
    }
    // Trailing non-digits are ignored: "12abc" gives 12, while "abc" and "-" give false.
    out = static_cast<int>(negative ? -v : v);
    return true;
}

// Where the key line goes in text and what surrounds it.
struct SWritePlan {
    bool m_bSectionFound = false;
    bool m_bKeyFound = false;
    size_t m_uKeyBegin = 0;        // first matching key line
    size_t m_uInsertAt = 0;        // end of the first matching section's last non-blank line
    // Set when the line that the entry follows is the file's last line and has no break.
    bool m_bInsertNeedsBreak = false;
    std::string m_strEol = "\n";   // the file's own line break style
};

SWritePlan _plan_write(const std::string& text, const std::string& section, const std::string& key)
{
    SWritePlan plan;
    bool eolKnown = false;
    bool inSection = false;
    bool inFirstSection = false;
    ForEachIniLine(text, [&](const SIniLine& line) {
        if (!eolKnown && line.m_bHasBreak) {
            // The file's line break is taken from the first line that has one. A file with none
            // gets "\n".
            plan.m_strEol = line.m_bCrLf ? "\r\n" : "\n";
            eolKnown = true;
        }
        if (line.m_iType == INILINE_SECTION) {
            inSection = IniNamesEqual(line.m_strName, section);
            inFirstSection = inSection && !plan.m_bSectionFound;
            if (inFirstSection) {
                plan.m_bSectionFound = true;
                // The insert point starts at the header's end and moves to each later non-blank
                // line of that first section, so the new key goes before any trailing blank lines.
                plan.m_uInsertAt = line.m_uEnd;
                plan.m_bInsertNeedsBreak = !line.m_bHasBreak;
            }
            return true;
        }
        if (inFirstSection && !line.m_bBlank) {
            plan.m_uInsertAt = line.m_uEnd;
            plan.m_bInsertNeedsBreak = !line.m_bHasBreak;
        }
        // The key is searched for in every section with the same name, not only the first.
        if (inSection && !plan.m_bKeyFound && line.m_iType == INILINE_KEY && IniNamesEqual(line.m_strName, key)) {
            plan.m_bKeyFound = true;
            plan.m_uKeyBegin = line.m_uBegin;
        }
        return true;
    });
    return plan;
}

std::string _build_text(const std::string& text, const std::string& section, const std::string& key,
                        const std::string& value)
{
    const SWritePlan plan = _plan_write(text, section, key);
    const std::string& eol = plan.m_strEol;
    const std::string entry = key + "=" + value;
    std::string out;
    out.reserve(text.size() + entry.size() + section.size() + 8);

    if (!plan.m_bSectionFound) {
        out = text;
        // Adds a break if the text does not already end in one, so the new header does not join
        // the last line.
        if (!out.empty() && out.back() != '\n') {
            out += eol;
        }
        out += "[" + section + "]" + eol + entry + eol;
        return out;
    }
    if (!plan.m_bKeyFound) {
        out.append(text, 0, plan.m_uInsertAt);
        if (plan.m_bInsertNeedsBreak) {
            out += eol;
        }
        out += entry + eol;
        // The entry is placed inside the first matching section, and the rest of the text follows
        // unchanged.
        out.append(text, plan.m_uInsertAt, std::string::npos);
        return out;
    }
    // Replace the first line of the key and drop any later ones in the same-named sections.
    bool inSection = false;
    ForEachIniLine(text, [&](const SIniLine& line) {
        if (line.m_iType == INILINE_SECTION) {
            inSection = IniNamesEqual(line.m_strName, section);
        }
        const bool isKey = inSection && line.m_iType == INILINE_KEY && IniNamesEqual(line.m_strName, key);
        if (!isKey) {
            out.append(text, line.m_uBegin, line.m_uEnd - line.m_uBegin);
        } else if (line.m_uBegin == plan.m_uKeyBegin) {
            // A key line at offset 0 may start with the byte order mark, so the mark is written
            // again in front of the new entry.
            if (line.m_uBegin == 0 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
                out += "\xEF\xBB\xBF";  // the byte order mark stays in front
            }
            out += entry;
            if (line.m_bHasBreak) {
                out += line.m_bCrLf ? "\r\n" : "\n";
            }
        }
        return true;
    });
    return out;
}

}  // namespace

int IniReadString(const std::string& path, const char* section, const char* key, const char* def,
                  std::string& out, size_t maxChars)
{
    std::string value;
    const int res = _read_value(path, section, key, value);
    // Any failure gives def, or an empty string for a null def. The result is capped at maxChars
    // characters, and the read result is still returned so callers can tell the two apart.
    out = res == INI_OK ? value : std::string(def != nullptr ? def : "");
    _cap_chars(out, maxChars);
    return res;
}

int IniReadInt(const std::string& path, const char* section, const char* key, int def)
{
    std::string value;
    int parsed = 0;
    // A missing file, section or key, or a value with no leading digits, gives def.
    if (_read_value(path, section, key, value) != INI_OK || !_parse_leading_int(value, parsed)) {
        return def;
    }
    return parsed;
}

int IniWriteString(const std::string& path, const char* section, const char* key, const char* value)
{
    // CR or LF in a value would split the line, and a bracket in a section name would break its
    // header, so both are refused before anything is read.
    if (path.empty() || !_name_ok(section, "[]\r\n") || !_key_ok(key) || value == nullptr ||
        std::strpbrk(value, "\r\n") != nullptr) {
        return INI_BAD_ARGUMENT;
    }
    std::lock_guard<std::mutex> lock(g_writeLock);
    std::string text;
    const int readRes = ReadFileBytes(path, kMaxIniBytes, text);
    // A missing file is written as new text. Any other read failure refuses the write, so a file
    // whose content could not be read is never replaced.
    if (readRes != FILEBYTES_OK && readRes != FILEBYTES_MISSING) {
        return INI_NO_FILE;  // never replace a file whose content could not be kept
    }
    // Section, key and value are all stored trimmed, so " a " is written as "a".
    const std::string out = _build_text(text, IniTrim(section), IniTrim(key), IniTrim(value));
    return WriteFileAtomic(path, out) == 0 ? INI_OK : INI_WRITE_FAILED;
}
