#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Text helpers of the state file and the control channel.
namespace camsim {

// Bytes below 0x21, '%', '=' and 0x7F become %XX, so a value is one word without spaces or line breaks.
std::string EscapeText(std::string_view text);
// False for a broken %XX sequence.
bool UnescapeText(std::string_view text, std::string& strOut);

std::string HexEncode(const uint8_t* pData, size_t nSize);
// Exactly nSize bytes from 2 * nSize hex digits; false otherwise.
bool HexDecode(std::string_view text, uint8_t* pOut, size_t nSize);

// Whole-string decimal numbers inside [llMin, llMax].
bool ParseInt(std::string_view text, int64_t llMin, int64_t llMax, int64_t& llOut);
bool ParseDouble(std::string_view text, double dMin, double dMax, double& dOut);

// Splits at runs of spaces/tabs.
std::vector<std::string> SplitWords(std::string_view text);
std::string_view Trim(std::string_view text);
std::string Lower(std::string_view text);

}  // namespace camsim
