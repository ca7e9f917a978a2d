#pragma once
// Structural check of a JPEG byte stream before it is handed to the decoder. The decoder fills
// a cut-off picture with grey and reports success; a skin image that lost its tail must count
// as missing instead.

#include <cstddef>

// True when data starts with SOI and its marker structure reaches an EOI marker within size
// bytes. Walks segment lengths and entropy-coded data only; never reads past data + size.
bool IsJpegData(const unsigned char* data, size_t size);
bool IsCompleteJpeg(const unsigned char* data, size_t size);
