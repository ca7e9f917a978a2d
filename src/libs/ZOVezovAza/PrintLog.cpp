/*
 * Builds each log line in a fixed stack buffer: the "[level] " prefix, then the printf-formatted
 * text capped at kMaxText bytes, then a truncation note when the text was cut, and passes the line
 * to LogWriteRecord. Over-long text is cut at a UTF-8 character boundary, and trailing line breaks
 * of uncut text are dropped because the sink adds its own. The remaining calls forward flushing
 * and the choice of log file to the backend.
 */
#include "ZOVezovAza.h"

#include "LogBackend.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr size_t kMaxText = 8192;       // formatted text kept per line
constexpr size_t kMarkerRoom = 96;      // "[level] " in front, the truncation note behind
constexpr size_t kMaxEchoedFormat = 200;

// Backs len off so that it does not end inside a UTF-8 sequence.
size_t _utf8_boundary(const char* s, size_t len)
{
    size_t cut = len;
    size_t back = 0;
    // Steps back over at most 4 continuation bytes (10xxxxxx) at the end of the kept text.
    while (cut > 0 && back < 4 && (static_cast<unsigned char>(s[cut - 1]) & 0xC0) == 0x80) {
        --cut;
        ++back;
    }
    if (cut > 0 && (static_cast<unsigned char>(s[cut - 1]) & 0xC0) == 0xC0) {
        const auto lead = static_cast<unsigned char>(s[cut - 1]);
        const size_t need = (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : 4;
        // For a lead byte 1110xxxx (3 bytes) followed by one kept continuation byte, back is 1 and
        // 1+1 < 3, so the cut moves in front of the lead byte. When both continuation bytes are
        // kept, 2+1 = 3 and len stays as it is.
        if (back + 1 < need) {
            return cut - 1;  // the sequence was cut: drop its start too
        }
    }
    return len;
}

}  // namespace

extern "C" void PrintLog(int level, const char* format, ...)
{
    // The prefix room before the text and the second kMarkerRoom after it leave space for the
    // truncation note behind at most kMaxText-1 bytes of text.
    char line[kMarkerRoom + kMaxText + kMarkerRoom];
    const int head = std::snprintf(line, kMarkerRoom, "[%d] ", level);
    size_t len = head > 0 ? static_cast<size_t>(head) : 0;
    char* text = line + len;

    if (format == nullptr) {
        len += static_cast<size_t>(std::snprintf(text, kMaxText, "(null format)"));
        LogWriteRecord(level, line, len);
        return;
    }

    va_list args;
    va_start(args, format);
    // vsnprintf returns the full length the text needed, which is how an over-long line is
    // detected below; at most kMaxText-1 characters plus the terminator are stored.
    const int n = std::vsnprintf(text, kMaxText, format, args);
    va_end(args);

    if (n < 0) {
        // The format could not be applied; say so and show (the start of) the format itself.
        const size_t shown = strnlen(format, kMaxEchoedFormat);
        len += static_cast<size_t>(
            std::snprintf(text, kMaxText, "(format error) %.*s", static_cast<int>(shown), format));
        LogWriteRecord(level, line, len);
        return;
    }

    // When n is 10000, 8191 characters are kept, the UTF-8 boundary may back off further, and the
    // note counts n - textLen, which is 1809 when nothing was backed off.
    size_t textLen = std::min(static_cast<size_t>(n), kMaxText - 1);
    if (static_cast<size_t>(n) >= kMaxText) {
        textLen = _utf8_boundary(text, textLen);
        const int note = std::snprintf(text + textLen, kMarkerRoom, " ...[truncated %zu bytes]",
                                       static_cast<size_t>(n) - textLen);
        textLen += note > 0 ? static_cast<size_t>(note) : 0;
    } else {
        while (textLen > 0 && (text[textLen - 1] == '\n' || text[textLen - 1] == '\r')) {
            --textLen;
        }
    }
    LogWriteRecord(level, line, len + textLen);
}

extern "C" void PrintLogFlush(void)
{
    LogFlush();
}

extern "C" int PrintLogSetFile(const char* path)
{
    return LogOpenFile(path != nullptr ? std::string(path) : std::string());
}

extern "C" int PrintLogGetFile(char* buf, int size)
{
    const std::string file = LogCurrentFile();
    if (buf != nullptr && size > 0) {
        // A 30-byte path with size 10 copies 9 bytes plus the terminator, yet 30 is returned, so
        // the caller can tell that the path was cut.
        const size_t n = std::min(file.size(), static_cast<size_t>(size) - 1);
        std::memcpy(buf, file.data(), n);
        buf[n] = '\0';
    }
    // The length is capped so that it fits in an int.
    return static_cast<int>(std::min<size_t>(file.size(), 0x7FFFFFFF));
}
