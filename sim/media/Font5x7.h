#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

// A 5x7 dot font for ASCII 32..126 (the burnt-in name and clock, the chalk writing).
namespace camsim {

// Seven rows of the glyph, bit 4 the leftmost dot. Characters outside 32..126 give '?'.
const uint8_t* Glyph5x7(uint32_t uChar);

// Next code point of UTF-8 text folded to what the font shows: ASCII as is, Latin-1 letters as
// their base letter, anything else (and broken sequences) as '?'. Advances nPos.
uint32_t NextFontChar(std::string_view text, size_t& nPos);

}  // namespace camsim
