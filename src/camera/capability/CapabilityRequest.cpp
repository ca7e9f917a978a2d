/*
 * Allocates the zero-filled request buffer and writes the language flag into its first four bytes,
 * lowest byte first.
 */
#include "camera/capability/CapabilityRequest.h"

#include <new>

CCapabilityRequest::CCapabilityRequest(int iLanguageSetting)
    : m_pBuffer(new (std::nothrow) char[kSize]())
{
    if (!m_pBuffer) {
        return;
    }
    const auto uFlag = static_cast<uint32_t>(LanguageFlag(iLanguageSetting));
    for (size_t i = 0; i < 4; ++i) {
        m_pBuffer[i] = static_cast<char>((uFlag >> (8 * i)) & 0xFFu);
    }
}
