/*
 * Formats a buffer as a hex dump and writes it as one log record: a header with level, size and
 * width, then one line per 16 bytes, and a closing note for any bytes past the 64 KiB cap. The
 * record goes through LogWriteRecord with the caller's level, so its flush timing follows that
 * level like any other line.
 */
#include "ZOVezovAza.h"

#include "LogBackend.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kRowBytes = 16;
constexpr int kMaxDumpBytes = 64 * 1024;

const char kHex[] = "0123456789abcdef";

// One row: "00000010  00 01 02 03  04 05 ...  |....|" with a gap after every width bytes.
void _append_row(std::string& out, const unsigned char* row, int count, int offset, int width)
{
    char off[16];
    std::snprintf(off, sizeof(off), "%08x  ", static_cast<unsigned>(offset));
    out += off;
    for (int i = 0; i < kRowBytes; ++i) {
        // With width 4, an extra space goes before bytes 4, 8 and 12; with width 0 no gap is
        // added.
        if (i > 0 && width > 0 && i % width == 0) {
            out += ' ';
        }
        if (i < count) {
            out += kHex[row[i] >> 4];
            out += kHex[row[i] & 0x0F];
            out += ' ';
        } else {
            // A short last row gets three spaces per missing byte, so its character column lines
            // up with the full rows.
            out += "   ";
        }
    }
    out += " |";
    for (int i = 0; i < count; ++i) {
        out += (row[i] >= 0x20 && row[i] < 0x7F) ? static_cast<char>(row[i]) : '.';
    }
    out += '|';
}

}  // namespace

extern "C" void PrintContent(int level, const void* data, int size, int width)
{
    try {
        char head[128];
        if (data == nullptr || size <= 0) {
            const int n = std::snprintf(head, sizeof(head), "[%d] content %s size=%d width=%d", level,
                                        data == nullptr ? "(null)" : "(empty)", size, width);
            LogWriteRecord(level, head, n > 0 ? static_cast<size_t>(n) : 0);
            return;
        }
        // Widths below 1 or of 16 and more become 0 (no grouping), since a gap every 16 bytes
        // would only fall at a row start.
        const int group = (width >= 1 && width < kRowBytes) ? width : 0;
        const int shown = size < kMaxDumpBytes ? size : kMaxDumpBytes;
        const auto* bytes = static_cast<const unsigned char*>(data);

        std::string out;
        out.reserve(static_cast<size_t>(shown / kRowBytes + 2) * 80);
        const int n = std::snprintf(head, sizeof(head), "[%d] content size=%d width=%d", level, size, width);
        out.append(head, n > 0 ? static_cast<size_t>(n) : 0);
        for (int offset = 0; offset < shown; offset += kRowBytes) {
            out += '\n';
            // With size 40, rows start at offsets 0, 16 and 32 and hold 16, 16 and 8 bytes.
            const int count = shown - offset < kRowBytes ? shown - offset : kRowBytes;
            _append_row(out, bytes + offset, count, offset, group);
        }
        // With size 70000, 65536 bytes are dumped and the note counts 4464 more.
        if (shown < size) {
            const int m = std::snprintf(head, sizeof(head), "\n... %d more bytes not shown", size - shown);
            out.append(head, m > 0 ? static_cast<size_t>(m) : 0);
        }
        LogWriteRecord(level, out.data(), out.size());
    } catch (...) {
        // Out of memory for the dump: nothing sensible left to log.
    }
}
