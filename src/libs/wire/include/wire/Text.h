#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "wire/Errors.h"

// Fixed-width text fields. A field may fill its whole width without a NUL (a 16-character password, a
// 20-character serial number), so reading one never looks beyond the field; writing one never
// truncates unless asked to, and then only at a UTF-8 character boundary.
namespace wire {

// The text of a field: the bytes up to the first NUL, or the whole field when it has none.
std::string_view ReadText(const char* pField, size_t nField);
template <size_t N>
std::string_view ReadText(const char (&field)[N])
{
    return ReadText(field, N);
}
template <size_t N>
std::string ReadTextCopy(const char (&field)[N])
{
    return std::string(ReadText(field, N));
}

enum class TextFit {
    kTerminated,  // the text must leave room for a NUL (at most N-1 bytes)
    kFullWidth,   // the text may fill all N bytes (the NUL is then absent)
};

// Zero-fills the field and copies the text into it. A text that does not fit, or that holds a NUL,
// is refused with WIRE_ERR_TEXT and the field is left untouched.
int WriteText(char* pField, size_t nField, std::string_view text, TextFit fit = TextFit::kTerminated);
template <size_t N>
int WriteText(char (&field)[N], std::string_view text, TextFit fit = TextFit::kTerminated)
{
    return WriteText(field, N, text, fit);
}

// The longest prefix of text of at most nMaxBytes bytes that does not cut a UTF-8 sequence.
std::string_view TruncateUtf8(std::string_view text, size_t nMaxBytes);

// Zero-fills the field and copies as much of the text as fits with a NUL, cut at a UTF-8 boundary.
// Returns the number of bytes kept.
size_t WriteTextTruncated(char* pField, size_t nField, std::string_view text);
template <size_t N>
size_t WriteTextTruncated(char (&field)[N], std::string_view text)
{
    return WriteTextTruncated(field, N, text);
}

}  // namespace wire
