/*
 * Text helpers for the capability parser: a decimal reader with range checking, a UTF-8 cutter
 * that keeps whole characters, and a quick scan of tag nesting depth that runs before the XML
 * parser sees the text. The private helpers classify whitespace, measure one well-formed UTF-8
 * sequence, and match or skip fixed markers within the range from p to pEnd.
 */
#include "camera/capability/CapabilityText.h"

#include <cstring>

namespace capability {

namespace {

// These are the six C-locale whitespace characters, skipped before the sign in _to_int.
bool _is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Length of the well-formed UTF-8 sequence at p (at most nLeft bytes), or 0 when there is none.
size_t _utf8_sequence(const unsigned char* p, size_t nLeft)
{
    const unsigned char c = p[0];
    if (c < 0x80) {
        return 1;
    }
    size_t nLen = 0;
    unsigned char uMin = 0x80;
    unsigned char uMax = 0xBF;
    // Lead bytes 0xC0, 0xC1, 0xF5 to 0xFF and lone continuation bytes fall to the else branch and
    // give 0.
    if (c >= 0xC2 && c <= 0xDF) {
        nLen = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        nLen = 3;
        if (c == 0xE0) {
            uMin = 0xA0;  // no overlong forms
        } else if (c == 0xED) {
            uMax = 0x9F;  // no surrogates
        }
    } else if (c >= 0xF0 && c <= 0xF4) {
        nLen = 4;
        if (c == 0xF0) {
            uMin = 0x90;
        } else if (c == 0xF4) {
            uMax = 0x8F;  // nothing above U+10FFFF
        }
    } else {
        return 0;
    }
    // The second byte uses the narrowed range for E0, ED, F0 and F4; for example, E0 80 80 fails
    // because 0x80 is below 0xA0.
    if (nLeft < nLen || p[1] < uMin || p[1] > uMax) {
        return 0;
    }
    for (size_t i = 2; i < nLen; ++i) {
        if (p[i] < 0x80 || p[i] > 0xBF) {
            return 0;
        }
    }
    return nLen;
}

// Moves p past what starts with pszOpen up to and including pszClose; false when pszClose is missing.
bool _skip_to(const char*& p, const char* pEnd, const char* pszClose)
{
    // On success p ends just past pszClose; the text in between is not examined.
    const size_t nClose = std::strlen(pszClose);
    while (static_cast<size_t>(pEnd - p) >= nClose) {
        if (std::memcmp(p, pszClose, nClose) == 0) {
            p += nClose;
            return true;
        }
        ++p;
    }
    // An unterminated comment, CDATA section or tag consumes the rest of the text, which ends the
    // depth scan.
    p = pEnd;
    return false;
}

// The length is checked before comparing, so a marker near pEnd is never read past it.
bool _starts(const char* p, const char* pEnd, const char* pszWhat)
{
    const size_t n = std::strlen(pszWhat);
    return static_cast<size_t>(pEnd - p) >= n && std::memcmp(p, pszWhat, n) == 0;
}

}  // namespace

// Skips leading whitespace and reads an optional sign and decimal digits, stopping at the first
// other character without failing: "12abc" gives 12, while "" and "-" give 0. Returns false only
// when the magnitude leaves the int32 range, and then leaves iValue unchanged.
bool _to_int(const char* pszText, int32_t& iValue)
{
    // A null text counts as 0, so callers catch a missing number with their own range checks.
    if (pszText == nullptr) {
        iValue = 0;
        return true;
    }
    const char* p = pszText;
    while (_is_space(*p)) {
        ++p;
    }
    bool bNegative = false;
    if (*p == '+' || *p == '-') {
        bNegative = (*p == '-');
        ++p;
    }
    // The magnitude is kept below 2^31 + 1, so it never overflows however many digits follow.
    const int64_t iLimit = bNegative ? 2147483648LL : 2147483647LL;
    int64_t iMagnitude = 0;
    while (*p >= '0' && *p <= '9') {
        iMagnitude = iMagnitude * 10 + (*p - '0');
        // Example: "2147483648" fails, while "-2147483648" is accepted because the negative limit
        // is one larger.
        if (iMagnitude > iLimit) {
            return false;
        }
        ++p;
    }
    // Negating in int64 first keeps -2147483648 exact before narrowing.
    iValue = static_cast<int32_t>(bNegative ? -iMagnitude : iMagnitude);
    return true;
}

// Copies whole characters until the next one would pass nMaxBytes, and turns each byte that starts
// no well-formed sequence into one '?'. Example: with a limit of 15, 14 ASCII letters followed by
// a two-byte character give only the 14 letters.
std::string _bounded_utf8(const char* pszText, size_t nMaxBytes)
{
    std::string str;
    if (pszText == nullptr) {
        return str;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(pszText);
    size_t nLeft = std::strlen(pszText);
    while (nLeft > 0) {
        const size_t nSeq = _utf8_sequence(p, nLeft);
        const size_t nOut = nSeq == 0 ? 1 : nSeq;
        if (str.size() + nOut > nMaxBytes) {
            break;
        }
        if (nSeq == 0) {
            str += '?';
            ++p;
            --nLeft;
        } else {
            str.append(reinterpret_cast<const char*>(p), nSeq);
            p += nSeq;
            nLeft -= nSeq;
        }
    }
    return str;
}

// Returns the deepest level of opening tags seen, or returns as soon as a level passes iLimit.
// Comments, CDATA, processing instructions and declarations are skipped. Example:
// "<a><b/><c></c></a>" gives 2, because <b/> reaches level 2 without staying open.
int _nesting_depth(const char* pText, size_t nLength, int iLimit)
{
    const char* p = pText;
    const char* const pEnd = pText + nLength;
    int iDepth = 0;
    int iDeepest = 0;
    while (p < pEnd) {
        if (*p != '<') {
            ++p;
            continue;
        }
        if (_starts(p, pEnd, "<!--")) {
            p += 4;
            _skip_to(p, pEnd, "-->");
        } else if (_starts(p, pEnd, "<![CDATA[")) {
            p += 9;
            _skip_to(p, pEnd, "]]>");
        } else if (_starts(p, pEnd, "<?")) {
            p += 2;
            _skip_to(p, pEnd, "?>");
        } else if (_starts(p, pEnd, "<!")) {
            p += 2;
            _skip_to(p, pEnd, ">");
        } else if (_starts(p, pEnd, "</")) {
            p += 2;
            _skip_to(p, pEnd, ">");
            // Unmatched closing tags never push the depth below 0.
            if (iDepth > 0) {
                --iDepth;
            }
        } else {
            // An opening tag up to its '>' outside quotes; "/>" closes it at once.
            ++p;
            char cQuote = 0;
            char cLast = 0;
            while (p < pEnd) {
                const char c = *p++;
                // A '>' inside a quoted attribute value does not end the tag.
                if (cQuote != 0) {
                    if (c == cQuote) {
                        cQuote = 0;
                    }
                } else if (c == '"' || c == '\'') {
                    cQuote = c;
                } else if (c == '>') {
                    break;
                }
                cLast = c;
            }
            const int iHere = iDepth + 1;
            if (iHere > iDeepest) {
                iDeepest = iHere;
                if (iDeepest > iLimit) {
                    return iDeepest;
                }
            }
            // cLast is the character just before '>', so only a tag ending in "/>" leaves the
            // depth unchanged.
            if (cLast != '/') {
                iDepth = iHere;
            }
        }
    }
    return iDeepest;
}

}  // namespace capability
