#pragma once
#include <cstdint>
#include <vector>

#include <tinyxml2.h>

#include "camera/capability/CapabilityRecord.h"

// The list readers of the capability document. Used by the parser; declared here so each list rule
// can be exercised on its own.
namespace capability {

// Results of _parse_capability_list.
enum ECapListResult : int {
    CAP_LIST_OK = 0,
    CAP_LIST_NO_ELEMENT = 21,      // no list element of that name
    CAP_LIST_NO_ITEMNUM = 22,
    CAP_LIST_BAD_ITEMNUM = 23,     // ItemNum not within 1..100
    CAP_LIST_ALLOC_ENCODE = 24,    // the entries could not be allocated (video encodings)
    CAP_LIST_ALLOC_RATECTRL = 25,  // ... rate control types
    CAP_LIST_ALLOC_PROFILE = 26,   // ... H.264 profiles
    CAP_LIST_ALLOC_AUDIO = 27,     // ... one of the audio lists
    CAP_LIST_TOO_MANY = 31,        // an Item beyond ItemNum; the entries before it stay
    CAP_LIST_BAD_VALUE = 32,       // a Value outside the 32-bit range; the entries before it stay
    CAP_LIST_NO_RATETYPE = 201,    // RateControl without RateType
    CAP_LIST_BAD_KIND = 205,       // list name and kind are no known pair
};

// One video or audio list: the element pszList (first child of that name under pParent) with an
// ItemNum child (1..100) and Item children, each with Name and Value. vecList gets ItemNum entries;
// the i-th Item fills entry i with iKind, index i, its name (cut to kCapMaxItemName bytes) and value.
// Entries no Item filled keep kind 0 and index -1. pParent may be null (no list).
int _parse_capability_list(const tinyxml2::XMLElement* pParent, const char* pszList, int32_t iKind,
                           std::vector<CItemCapability>& vecList);

// Results of the per-channel lists.
enum EChannelListResult : int {
    CAP_CHANNEL_LIST_OK = 0,
    CAP_CHANNEL_LIST_BAD_ITEMNUM = 1,  // ItemNum not within 1..max
    CAP_CHANNEL_LIST_NO_NAME = 2,      // an entry without Name (or with an empty one)
    CAP_CHANNEL_LIST_NO_VALUE = 3,     // an entry without Value, an empty one, or one outside 32 bits
    CAP_CHANNEL_LIST_NO_MEMORY = 4,
};

// The lists of one Channel element. A missing list element, or one without (or with an empty)
// ItemNum, leaves the list empty and is no failure. Otherwise the list gets ItemNum entries, filled in
// order from the first child element named Item and each next sibling element of any name; elements
// beyond ItemNum are not read. Entries filled before a failure stay.
int _parse_capability_res(const tinyxml2::XMLElement* pChannel, std::vector<CResolutionCapability>& vecList);
int _parse_capability_fps(const tinyxml2::XMLElement* pChannel, std::vector<CFrameRateCapability>& vecList);
int _parse_cap_stream_lens(const tinyxml2::XMLElement* pChannel, std::vector<CItemCapability>& vecList);

}  // namespace capability
