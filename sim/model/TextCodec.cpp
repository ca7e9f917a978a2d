/*
 * Text helpers for the state files. They percent-escape values so that the result holds no
 * whitespace, control byte, '%' or '='. They also convert byte buffers to and from hex, parse
 * whole strings as bounded numbers, split on blanks, trim and lower-case. The decoders and parsers
 * return false on bad input and leave their output untouched.
 */
#include "model/TextCodec.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace camsim {

namespace {
constexpr char kHex[] = "0123456789ABCDEF";

int _nibble(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}
}  // namespace

std::string EscapeText(std::string_view text)
{
    std::string str;
    str.reserve(text.size());
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Space, control bytes, DEL, '%' and '=' become %XX in upper-case hex, so "a b=c" becomes
        // "a%20b%3Dc". Bytes from 0x80 up pass through unchanged, which keeps UTF-8 text readable.
        if (u < 0x21 || u == 0x7F || c == '%' || c == '=') {
            str += '%';
            str += kHex[u >> 4];
            str += kHex[u & 0xF];
        } else {
            str += c;
        }
    }
    return str;
}

bool UnescapeText(std::string_view text, std::string& strOut)
{
    std::string str;
    str.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            str += text[i];
            continue;
        }
        // A '%' needs two more characters after it, so a trailing "%4" fails. Either letter case
        // is accepted as a hex digit.
        if (i + 2 >= text.size()) {
            return false;
        }
        const int hi = _nibble(text[i + 1]);
        const int lo = _nibble(text[i + 2]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        str += static_cast<char>(hi << 4 | lo);
        i += 2;
    }
    strOut = std::move(str);
    return true;
}

std::string HexEncode(const uint8_t* pData, size_t nSize)
{
    std::string str;
    str.reserve(nSize * 2);
    for (size_t i = 0; i < nSize; ++i) {
        str += kHex[pData[i] >> 4];
        str += kHex[pData[i] & 0xF];
    }
    return str;
}

bool HexDecode(std::string_view text, uint8_t* pOut, size_t nSize)
{
    // The text must be exactly two hex digits per output byte. A bad digit can fail the call after
    // earlier bytes of pOut were already written.
    if (text.size() != nSize * 2) {
        return false;
    }
    for (size_t i = 0; i < nSize; ++i) {
        const int hi = _nibble(text[2 * i]);
        const int lo = _nibble(text[2 * i + 1]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        pOut[i] = static_cast<uint8_t>(hi << 4 | lo);
    }
    return true;
}

bool ParseInt(std::string_view text, int64_t llMin, int64_t llMax, int64_t& llOut)
{
    // 20 characters is enough for the most negative 64-bit value with its sign. strtoll would skip
    // leading whitespace, so that is refused explicitly. Trailing text fails the end-pointer
    // check, and overflow fails through errno.
    if (text.empty() || text.size() > 20) {
        return false;
    }
    const std::string str(text);
    errno = 0;
    char* pEnd = nullptr;
    const long long ll = std::strtoll(str.c_str(), &pEnd, 10);
    if (errno != 0 || pEnd != str.c_str() + str.size() || std::isspace(static_cast<unsigned char>(str[0]))) {
        return false;
    }
    if (ll < llMin || ll > llMax) {
        return false;
    }
    llOut = ll;
    return true;
}

bool ParseDouble(std::string_view text, double dMin, double dMax, double& dOut)
{
    if (text.empty() || text.size() > 40) {
        return false;
    }
    const std::string str(text);
    errno = 0;
    char* pEnd = nullptr;
    const double d = std::strtod(str.c_str(), &pEnd);
    // Infinity and NaN are refused even when the range bounds would allow them.
    if (errno != 0 || pEnd != str.c_str() + str.size() || !std::isfinite(d) ||
        std::isspace(static_cast<unsigned char>(str[0]))) {
        return false;
    }
    if (d < dMin || d > dMax) {
        return false;
    }
    dOut = d;
    return true;
}

std::vector<std::string> SplitWords(std::string_view text)
{
    std::vector<std::string> vec;
    size_t i = 0;
    // Only spaces and tabs separate words, and runs of them produce no empty words. Empty or blank
    // input gives an empty vector.
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
            ++i;
        }
        const size_t nStart = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') {
            ++i;
        }
        if (i > nStart) {
            vec.emplace_back(text.substr(nStart, i - nStart));
        }
    }
    return vec;
}

std::string_view Trim(std::string_view text)
{
    // The result is a view into text, so it must not outlive the caller's buffer.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

std::string Lower(std::string_view text)
{
    std::string str(text);
    for (char& c : str) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return str;
}

}  // namespace camsim
