#include "platform/image/JpegCheck.h"

namespace {

constexpr unsigned char kMarker = 0xFF;
constexpr unsigned char kSoi = 0xD8;
constexpr unsigned char kEoi = 0xD9;
constexpr unsigned char kSos = 0xDA;

bool _is_standalone(unsigned char m)
{
    // RSTn, SOI, EOI and TEM carry no length field.
    return (m >= 0xD0 && m <= 0xD9) || m == 0x01;
}

// From pos (inside entropy-coded data) to the next real marker: FF followed by a byte that is
// neither a stuffed 00, a fill FF nor a restart marker. Returns size when none is found.
size_t _skip_entropy(const unsigned char* data, size_t size, size_t pos)
{
    while (pos + 1 < size) {
        if (data[pos] != kMarker) {
            ++pos;
            continue;
        }
        const unsigned char next = data[pos + 1];
        if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
            pos += 2;
        } else if (next == kMarker) {
            ++pos;
        } else {
            return pos;
        }
    }
    return size;
}

}  // namespace

bool IsJpegData(const unsigned char* data, size_t size)
{
    return data != nullptr && size >= 3 && data[0] == kMarker && data[1] == kSoi && data[2] == kMarker;
}

bool IsCompleteJpeg(const unsigned char* data, size_t size)
{
    if (!IsJpegData(data, size)) {
        return false;
    }
    size_t pos = 2;
    while (pos < size) {
        if (data[pos] != kMarker) {
            ++pos;  // stray byte between segments: skipped, as the decoder does
            continue;
        }
        // Fill bytes (FF FF ...) may pad between segments.
        while (pos < size && data[pos] == kMarker) {
            ++pos;
        }
        if (pos >= size) {
            return false;
        }
        const unsigned char marker = data[pos++];
        if (marker == kEoi) {
            return true;
        }
        if (_is_standalone(marker)) {
            continue;
        }
        if (pos + 2 > size) {
            return false;
        }
        const size_t len = (static_cast<size_t>(data[pos]) << 8) | data[pos + 1];
        if (len < 2 || len > size - pos) {
            return false;
        }
        pos += len;
        if (marker == kSos) {
            pos = _skip_entropy(data, size, pos);
        }
    }
    return false;
}
