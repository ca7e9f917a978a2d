#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

// The buffer the capability document is requested with: 262,156 bytes, zero-filled; an i32 language
// flag (little-endian), two i32 fields left 0, then 262,144 bytes that receive the NUL-terminated XML.
class CCapabilityRequest {
public:
    static constexpr size_t kHeadSize = 12;
    static constexpr size_t kTextSize = 262144;
    static constexpr size_t kSize = kHeadSize + kTextSize;

    // iLanguageSetting is the interface language setting: 1 English, anything else Chinese.
    explicit CCapabilityRequest(int iLanguageSetting);

    // False when the buffer could not be allocated; every other call then gives null or 0.
    bool IsValid() const { return m_pBuffer != nullptr; }

    // The flag the camera is asked with: 0 for English names, 1 otherwise.
    static int32_t LanguageFlag(int iLanguageSetting) { return iLanguageSetting == 1 ? 0 : 1; }

    // The whole buffer, as handed to the camera library.
    char* Data() { return m_pBuffer.get(); }
    int Size() const { return IsValid() ? static_cast<int>(kSize) : 0; }

    // The text area behind the head (kTextSize bytes).
    const char* Text() const { return IsValid() ? m_pBuffer.get() + kHeadSize : nullptr; }
    size_t TextSize() const { return IsValid() ? kTextSize : 0; }

private:
    std::unique_ptr<char[]> m_pBuffer;
};
