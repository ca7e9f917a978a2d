/*
 * Converts between text and fixed-width byte fields that may not end in a NUL. ReadText stops at
 * the first NUL or at the field's end. WriteText refuses text that does not fit, and
 * WriteTextTruncated cuts it down to fit. Both zero the whole field before copying, so no old
 * bytes are left after the text.
 */
#include "wire/Text.h"

#include <cstring>

#include "wire/Errors.h"

namespace wire {

std::string_view ReadText(const char* pField, size_t nField)
{
    // A null or zero-width field reads as empty text rather than as an error.
    if (pField == nullptr || nField == 0) {
        return {};
    }
    const void* pNul = std::memchr(pField, 0, nField);
    // With no NUL in the field, the whole field is the text, so a field of 8 non-NUL bytes gives 8
    // characters.
    const size_t nLen = pNul ? static_cast<size_t>(static_cast<const char*>(pNul) - pField) : nField;
    return std::string_view(pField, nLen);
}

int WriteText(char* pField, size_t nField, std::string_view text, TextFit fit)
{
    if (pField == nullptr || nField == 0) {
        return WIRE_ERR_ARGUMENT;
    }
    // kFullWidth lets the text use every byte and leave no terminator. Otherwise one byte is kept
    // for the NUL, so an 8-byte field takes 8 or 7 bytes of text.
    const size_t nRoom = fit == TextFit::kFullWidth ? nField : nField - 1;
    if (text.size() > nRoom || text.find('\0') != std::string_view::npos) {
        return WIRE_ERR_TEXT;
    }
    std::memset(pField, 0, nField);
    if (!text.empty()) {
        std::memcpy(pField, text.data(), text.size());
    }
    return WIRE_OK;
}

std::string_view TruncateUtf8(std::string_view text, size_t nMaxBytes)
{
    if (text.size() <= nMaxBytes) {
        return text;
    }
    // text[nCut] is in range, because this point is reached only when text.size() > nMaxBytes. For
    // example, "aé" is 61 C3 A9; with a limit of 2, text[2]=A9 is a continuation byte, so nCut
    // becomes 1 and the result is "a".
    size_t nCut = nMaxBytes;
    // Step back over continuation bytes (10xxxxxx) to the start of the character that was cut.
    while (nCut > 0 && (static_cast<unsigned char>(text[nCut]) & 0xC0) == 0x80) {
        --nCut;
    }
    return text.substr(0, nCut);
}

size_t WriteTextTruncated(char* pField, size_t nField, std::string_view text)
{
    if (pField == nullptr || nField == 0) {
        return 0;
    }
    const size_t nNul = text.find('\0');
    if (nNul != std::string_view::npos) {
        text = text.substr(0, nNul);
    }
    // One byte is always kept for the NUL. The text is first cut at any embedded NUL, so it cannot
    // end early in the field.
    const std::string_view kept = TruncateUtf8(text, nField - 1);
    std::memset(pField, 0, nField);
    if (!kept.empty()) {
        std::memcpy(pField, kept.data(), kept.size());
    }
    return kept.size();
}

}  // namespace wire
