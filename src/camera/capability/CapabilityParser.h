#pragma once
#include <cstddef>
#include <memory>

#include "camera/capability/CapabilityRecord.h"

namespace capability {

// Results of reading a capability document, numbered after the step that failed.
enum ECapParseResult : int {
    CAP_PARSE_OK = 0,
    CAP_PARSE_FETCH = 1,        // the camera gave no document (set by the fetching side)
    CAP_PARSE_TEXT = 2,         // no text, no NUL inside the text area, nested too deep, not well-formed, no root
    CAP_PARSE_RECORD = 3,       // the record could not be allocated
    CAP_PARSE_VIDEO = 7,        // no VideoEncoder, or its encoding, profile or rate control list failed
    CAP_PARSE_CHANNEL_NUM = 8,  // ChannelNum missing or outside 1..10, or no Channel element
    CAP_PARSE_CHANNEL = 9,      // a Channel element was rejected or one of its lists failed
};

// Size of the text area the camera library fills; the text must end with a NUL inside it.
inline constexpr size_t kCapabilityTextSize = 262144;
// Documents nested deeper than this are refused before they are parsed.
inline constexpr int kCapabilityMaxDepth = 64;

// Reads the capability document in pText: nSize bytes (at most kCapabilityTextSize) that must hold a
// NUL; nothing at or after the first NUL and nothing past nSize is read.
//
// A document that cannot be read at all (result 2) leaves pRecord as it was. From step 3 on a new
// record is built and, when the call returns, pRecord holds it, whether the document was complete
// (result 0) or not (7, 8, 9: the lists filled up to the failure stay). Whoever still holds the
// previous record keeps it valid.
int _parse_capability(const char* pText, size_t nSize, std::shared_ptr<const CCapabilityRecord>& pRecord);

}  // namespace capability
