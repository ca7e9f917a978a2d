#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Text helpers of the capability reader: every number and name the camera sends passes through here.
namespace capability {

// Decimal conversion as the C library does it (leading white space, an optional sign, then the leading
// digits; no digits reads as 0; anything after the digits is ignored), but checked: a number outside
// the 32-bit range gives false and leaves iValue unchanged. A null text reads as 0.
bool _to_int(const char* pszText, int32_t& iValue);

// At most nMaxBytes bytes of the UTF-8 text, cut at a character boundary. Bytes that are not part of a
// well-formed UTF-8 sequence (stray continuation bytes, overlong forms, surrogates, values above
// U+10FFFF, cut sequences) become '?'. A null text gives an empty string.
std::string _bounded_utf8(const char* pszText, size_t nMaxBytes);

// Deepest element nesting of an XML text of nLength bytes, counted without building a tree (comments,
// CDATA sections, processing instructions and declarations are skipped; quoted attribute values may
// hold '>'). Counting stops as soon as iLimit is exceeded, so the result is at most iLimit + 1.
int _nesting_depth(const char* pText, size_t nLength, int iLimit);

}  // namespace capability
