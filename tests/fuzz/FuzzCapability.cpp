// Fuzz target for the capability document reader. Each input is read twice: once exactly as given as
// the text area (it must hold a NUL; any read past it is visible to the sanitizers), and once cut to
// the area and NUL-terminated as the camera library leaves it. Besides not crashing, whatever record
// comes back must keep within the documented bounds.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ZOVezovAza.h"
#include "camera/capability/CapabilityParser.h"
#include "camera/capability/CapabilityText.h"

namespace {

using namespace capability;

// The reader logs every refusal: those lines go to a file in the working directory, not to the
// user's log.
[[maybe_unused]] const int g_iLogFile = PrintLogSetFile("fuzz_capability.log");

[[noreturn]] void Fail(const char* pszWhat)
{
    std::fprintf(stderr, "fuzz_capability: %s\n", pszWhat);
    std::abort();
}

void Expect(bool b, const char* pszWhat)
{
    if (!b) {
        Fail(pszWhat);
    }
}

void CheckName(const std::string& str, size_t nMax)
{
    Expect(str.size() <= nMax, "name too long");
    Expect(str.find('\0') == std::string::npos, "NUL inside a name");
    Expect(_bounded_utf8(str.c_str(), nMax) == str, "name not well-formed UTF-8");
}

void CheckList(const std::vector<CItemCapability>& vec, int32_t iKind, size_t nMax)
{
    Expect(vec.size() <= nMax, "list longer than its cap");
    for (size_t i = 0; i < vec.size(); ++i) {
        const CItemCapability& e = vec[i];
        const bool bFilled = e.m_iKind == iKind && e.m_iIndex == static_cast<int32_t>(i);
        const bool bUnfilled = e.m_iKind == 0 && e.m_iIndex == -1 && e.m_iValue == 0 && e.m_strName.empty();
        Expect(bFilled || bUnfilled, "list entry neither filled in place nor untouched");
        Expect(e.m_aiReserved[0] == 0 && e.m_aiReserved[1] == 0, "reserved words set");
        CheckName(e.m_strName, kCapMaxItemName);
    }
}

template <class TEntry>
void CheckChannelList(const std::vector<TEntry>& vec, size_t nMax, size_t nMaxName)
{
    Expect(vec.size() <= nMax, "channel list longer than its cap");
    for (size_t i = 0; i < vec.size(); ++i) {
        Expect(vec[i].m_iIndex == -1 || vec[i].m_iIndex == static_cast<int32_t>(i), "channel entry out of place");
        CheckName(vec[i].m_strName, nMaxName);
    }
}

void CheckRecord(int iResult, const std::shared_ptr<const CCapabilityRecord>& pRec)
{
    switch (iResult) {
    case CAP_PARSE_OK:
    case CAP_PARSE_VIDEO:
    case CAP_PARSE_CHANNEL_NUM:
    case CAP_PARSE_CHANNEL: Expect(pRec != nullptr, "no record after step 3"); break;
    case CAP_PARSE_TEXT: Expect(pRec == nullptr, "record from an unreadable text"); return;
    default: Fail("unexpected result");
    }
    const CCapabilityRecord& rec = *pRec;
    Expect(rec.m_iChannelNum >= 0 && rec.m_iChannelNum <= kCapMaxChannels, "channel count out of range");
    Expect(rec.m_vecChannel.size() == static_cast<size_t>(rec.m_iChannelNum), "channel array size");
    const int32_t aiKinds[] = {3, 5, 6, 100, 101, 102, 103, 104};
    for (int32_t iKind : aiKinds) {
        CheckList(*rec.List(iKind), iKind, kCapMaxListItems);
    }
    for (size_t i = 0; i < rec.m_vecChannel.size(); ++i) {
        const CChannelCapability& ch = rec.m_vecChannel[i];
        Expect(ch.m_iIndex == -1 || ch.m_iIndex == static_cast<int32_t>(i), "channel out of place");
        CheckName(ch.m_strName, kCapMaxItemName);
        CheckChannelList(ch.m_vecResolution, kCapMaxResolutions, kCapMaxResolutionName);
        CheckChannelList(ch.m_vecFrameRate, kCapMaxFrameRates, kCapMaxItemName);
        CheckChannelList(ch.m_vecVideoSource, kCapMaxVideoSources, kCapMaxItemName);
        for (const CItemCapability& e : ch.m_vecVideoSource) {
            Expect(e.m_iKind == 0, "video source with a kind");
        }
    }
    if (iResult == CAP_PARSE_OK) {
        Expect(rec.m_iChannelNum >= 1, "complete record without channels");
        Expect(!rec.m_vecEncode.empty() && !rec.m_vecProfile.empty() && !rec.m_vecRateCtrl.empty(),
               "complete record without its required lists");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // Exactly the input; a size past the area or a text without NUL must be refused.
    {
        std::unique_ptr<char[]> pExact(new char[nSize > 0 ? nSize : 1]);
        if (nSize > 0) {
            std::memcpy(pExact.get(), pData, nSize);
        }
        std::shared_ptr<const CCapabilityRecord> pRec;
        const int iResult = _parse_capability(pExact.get(), nSize, pRec);
        const bool bNul = nSize > 0 && std::memchr(pData, 0, std::min(nSize, kCapabilityTextSize)) != nullptr;
        if (nSize > kCapabilityTextSize || !bNul) {
            Expect(iResult == CAP_PARSE_TEXT, "text without NUL or past the area was read");
        }
        CheckRecord(iResult, pRec);
    }
    // As the library leaves it: cut to the area, NUL-terminated.
    {
        const size_t nText = std::min(nSize, kCapabilityTextSize - 1);
        std::vector<char> vecArea(nText + 1, '\0');
        if (nText > 0) {
            std::memcpy(vecArea.data(), pData, nText);
        }
        std::shared_ptr<const CCapabilityRecord> pRec;
        const int iResult = _parse_capability(vecArea.data(), vecArea.size(), pRec);
        CheckRecord(iResult, pRec);
    }
    return 0;
}
