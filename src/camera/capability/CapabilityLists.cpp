/*
 * Reads the option lists of the capability document from tinyxml2 elements into record vectors,
 * with numbers taken by _to_int and names cut by _bounded_utf8. _parse_capability_list serves the
 * video and audio lists: it checks the list name and kind against a fixed table, sizes the vector
 * from ItemNum and fills it from the Item children. The three per-channel readers share one
 * template, driven by a form that holds each list's element name, item limit, name limit and log
 * texts. Entries filled before a failure stay in the vector.
 */
#include "camera/capability/CapabilityLists.h"

#include <cstring>
#include <new>

#include "ZOVezovAza.h"
#include "camera/capability/CapabilityText.h"

namespace capability {

namespace {

// The known lists: element name, kind, the record member it fills (for the log) and the result an
// allocation failure gives.
struct CListKind {
    const char* pszList;
    int32_t iKind;
    const char* pszMember;
    // Returned instead of a generic failure when the entries cannot be allocated; all audio kinds
    // share one value.
    int iAllocResult;
};

// EncTypeSupported appears twice, once for video encodings and once for audio encodings, so a
// lookup matches name and kind together. A pair not in this table is refused with
// CAP_LIST_BAD_KIND before any element is read.
constexpr CListKind kListKinds[] = {
    {"EncTypeSupported", CAP_KIND_VIDEO_ENCODE, "m_pEncode", CAP_LIST_ALLOC_ENCODE},
    {"RateType", CAP_KIND_RATE_CONTROL, "m_pRateCtrl", CAP_LIST_ALLOC_RATECTRL},
    {"H264ProfileSupported", CAP_KIND_H264_PROFILE, "m_pProfile", CAP_LIST_ALLOC_PROFILE},
    {"AudioInput", CAP_KIND_AUDIO_INPUT, "m_pInput", CAP_LIST_ALLOC_AUDIO},
    {"BitrateList", CAP_KIND_BITRATE, "m_pBps", CAP_LIST_ALLOC_AUDIO},
    {"SoundType", CAP_KIND_SOUND_TYPE, "m_pChannels", CAP_LIST_ALLOC_AUDIO},
    {"EncTypeSupported", CAP_KIND_AUDIO_ENCODE, "m_pAudioEncode", CAP_LIST_ALLOC_AUDIO},
    {"SampleRateList", CAP_KIND_SAMPLE_RATE, "m_pSampleRate", CAP_LIST_ALLOC_AUDIO},
};

// Linear search over the eight entries; a null name finds nothing.
const CListKind* _find_kind(const char* pszList, int32_t iKind)
{
    if (pszList == nullptr) {
        return nullptr;
    }
    for (const CListKind& k : kListKinds) {
        if (k.iKind == iKind && std::strcmp(k.pszList, pszList) == 0) {
            return &k;
        }
    }
    return nullptr;
}

// Text of the first child element of that name; null when the child is missing or has no text.
const char* _child_text(const tinyxml2::XMLElement* pElement, const char* pszChild)
{
    const tinyxml2::XMLElement* pChild = pElement->FirstChildElement(pszChild);
    return pChild != nullptr ? pChild->GetText() : nullptr;
}

// An empty text counts as missing, just like a null one.
bool _has_text(const char* psz)
{
    return psz != nullptr && *psz != '\0';
}

// How one per-channel list is read and logged.
struct CChannelListForm {
    const char* pszList;
    // Largest accepted ItemNum for this list; larger counts are rejected before anything is
    // allocated.
    int iMaxItems;
    const char* pszItemNumInvalid;
    const char* pszNameMissing;
    const char* pszValueMissing;
    // Byte limit each entry name is cut to by _bounded_utf8.
    size_t nMaxName;
};

// Resolution names may run to 63 bytes, while frame-rate and video-source names are cut to 15.
constexpr CChannelListForm kResolutionForm = {
    "Resolution", kCapMaxResolutions, "CameraSession._parse_capability_res. Resolution ItemNum invalid",
    "CameraSession._parse_capability_res. Resolution Name not get ",
    "CameraSession._parse_capability_res. Resolution Value not get ", kCapMaxResolutionName};
constexpr CChannelListForm kFrameRateForm = {
    "FrameRate", kCapMaxFrameRates, "CameraSession._parse_capability_fps. FrameRate ItemNum invalid ",
    "CameraSession._parse_capability_fps. FrameRate Name not get ",
    "CameraSession._parse_capability_fps. FrameRate Value not get ", kCapMaxItemName};
constexpr CChannelListForm kVideoSourceForm = {
    "VideoSource", kCapMaxVideoSources, "CameraSession._parse_cap_stream_lens. VideoSource ItemNum invalid ",
    "CameraSession._parse_cap_stream_lens. VideoSource Name not get ",
    "CameraSession._parse_cap_stream_lens. VideoSource Value not get ", kCapMaxItemName};

// TEntry must have m_iIndex, m_iValue and m_strName. The vector is cleared first, so a missing
// list gives an empty list rather than stale entries from an earlier read.
template <class TEntry>
int _parse_channel_list(const tinyxml2::XMLElement* pChannel, const CChannelListForm& form,
                        std::vector<TEntry>& vecList)
{
    vecList.clear();
    const tinyxml2::XMLElement* pList = pChannel != nullptr ? pChannel->FirstChildElement(form.pszList) : nullptr;
    if (pList == nullptr) {
        return CAP_CHANNEL_LIST_OK;
    }
    const char* pszItemNum = _child_text(pList, "ItemNum");
    if (!_has_text(pszItemNum)) {
        return CAP_CHANNEL_LIST_OK;
    }
    int32_t iItemNum = 0;
    // _to_int stops at the first non-digit, so "3x" reads as 3. A count of 0, a negative count or
    // one above the form's maximum fails; for example, Resolution with ItemNum 21 exceeds 20 and
    // returns 1.
    if (!_to_int(pszItemNum, iItemNum) || iItemNum < 1 || iItemNum > form.iMaxItems) {
        PrintLog(1, "%s", form.pszItemNumInvalid);
        return CAP_CHANNEL_LIST_BAD_ITEMNUM;
    }
    try {
        // New entries start with index -1, so any entry the loop never reaches stays marked
        // unfilled.
        vecList.resize(static_cast<size_t>(iItemNum));
    } catch (const std::bad_alloc&) {
        PrintLog(1, "CameraSession._parse_capability %s new operation error {%d}", form.pszList, iItemNum);
        return CAP_CHANNEL_LIST_NO_MEMORY;
    }
    int32_t i = 0;
    // The loop stops at ItemNum even if more elements follow, and at the last sibling if fewer
    // exist. Siblings of any name count, so a non-Item element between Items takes a slot and is
    // read like an Item.
    for (const tinyxml2::XMLElement* pItem = pList->FirstChildElement("Item"); pItem != nullptr && i < iItemNum;
         pItem = pItem->NextSiblingElement(), ++i) {
        const char* pszName = _child_text(pItem, "Name");
        // A missing Name fails the whole list at once: earlier entries stay filled and later ones
        // stay at index -1.
        if (!_has_text(pszName)) {
            PrintLog(1, "%s", form.pszNameMissing);
            return CAP_CHANNEL_LIST_NO_NAME;
        }
        const char* pszValue = _child_text(pItem, "Value");
        int32_t iValue = 0;
        // Unlike the video and audio lists, a missing or empty Value is a failure here, as is one
        // outside 32 bits.
        if (!_has_text(pszValue) || !_to_int(pszValue, iValue)) {
            PrintLog(1, "%s", form.pszValueMissing);
            return CAP_CHANNEL_LIST_NO_VALUE;
        }
        TEntry& entry = vecList[static_cast<size_t>(i)];
        // The index is the position in the list, not a number from the document.
        entry.m_iIndex = i;
        entry.m_iValue = iValue;
        entry.m_strName = _bounded_utf8(pszName, form.nMaxName);
    }
    return CAP_CHANNEL_LIST_OK;
}

}  // namespace

int _parse_capability_list(const tinyxml2::XMLElement* pParent, const char* pszList, int32_t iKind,
                           std::vector<CItemCapability>& vecList)
{
    // The kind check comes first, so an unknown pair never touches vecList.
    const CListKind* pKind = _find_kind(pszList, iKind);
    if (pKind == nullptr) {
        PrintLog(1, "invalid cs_type = %s  ", pszList != nullptr ? pszList : "(null)");
        return CAP_LIST_BAD_KIND;
    }
    // A null parent counts as a missing list.
    const tinyxml2::XMLElement* pList = pParent != nullptr ? pParent->FirstChildElement(pszList) : nullptr;
    if (pList == nullptr) {
        PrintLog(2, "CameraSession._parse_capability_list. %s not found", pszList);
        return CAP_LIST_NO_ELEMENT;
    }
    // An ItemNum element with no text reaches _to_int as null, which gives 0 and so fails the
    // range check below.
    const tinyxml2::XMLElement* pItemNum = pList->FirstChildElement("ItemNum");
    if (pItemNum == nullptr) {
        PrintLog(2, "CameraSession._parse_capability_list. %s ItemNum not found", pszList);
        return CAP_LIST_NO_ITEMNUM;
    }
    int32_t iItemNum = 0;
    if (!_to_int(pItemNum->GetText(), iItemNum) || iItemNum < 1 || iItemNum > kCapMaxListItems) {
        PrintLog(2, "CameraSession._parse_capability_list. %s ItemNum invalid {%.32s}", pszList,
                 pItemNum->GetText() != nullptr ? pItemNum->GetText() : "");
        return CAP_LIST_BAD_ITEMNUM;
    }
    try {
        // The vector is replaced only once ItemNum is valid; every failure above leaves its
        // previous contents untouched.
        vecList.assign(static_cast<size_t>(iItemNum), CItemCapability{});
    } catch (const std::bad_alloc&) {
        PrintLog(1, "new operation error CItemCapability %s", pKind->pszMember);
        return pKind->iAllocResult;
    }
    int32_t i = 0;
    // Only siblings named Item are visited, unlike in the per-channel lists; other elements
    // between them are ignored.
    for (const tinyxml2::XMLElement* pItem = pList->FirstChildElement("Item"); pItem != nullptr;
         pItem = pItem->NextSiblingElement("Item"), ++i) {
        // Example: ItemNum 2 with three Items fills entries 0 and 1, then returns 31 at the third.
        if (i >= iItemNum) {
            PrintLog(2, "CameraSession._parse_capability_list. %s more Items than ItemNum {%d}", pszList, iItemNum);
            return CAP_LIST_TOO_MANY;
        }
        int32_t iValue = 0;
        const char* pszValue = _child_text(pItem, "Value");
        // A missing or empty Value keeps 0 and is not a failure; only a number outside 32 bits
        // fails.
        if (_has_text(pszValue) && !_to_int(pszValue, iValue)) {
            PrintLog(2, "CameraSession._parse_capability_list. %s Item %d Value out of range {%.32s}", pszList, i,
                     pszValue);
            return CAP_LIST_BAD_VALUE;
        }
        CItemCapability& entry = vecList[static_cast<size_t>(i)];
        entry.m_iKind = iKind;
        entry.m_iIndex = i;
        entry.m_iValue = iValue;
        // A missing Name leaves the name empty while kind, index and value are still set.
        const char* pszName = _child_text(pItem, "Name");
        if (_has_text(pszName)) {
            entry.m_strName = _bounded_utf8(pszName, kCapMaxItemName);
        }
    }
    return CAP_LIST_OK;
}

int _parse_capability_res(const tinyxml2::XMLElement* pChannel, std::vector<CResolutionCapability>& vecList)
{
    return _parse_channel_list(pChannel, kResolutionForm, vecList);
}

int _parse_capability_fps(const tinyxml2::XMLElement* pChannel, std::vector<CFrameRateCapability>& vecList)
{
    return _parse_channel_list(pChannel, kFrameRateForm, vecList);
}

int _parse_cap_stream_lens(const tinyxml2::XMLElement* pChannel, std::vector<CItemCapability>& vecList)
{
    return _parse_channel_list(pChannel, kVideoSourceForm, vecList);
}

}  // namespace capability
