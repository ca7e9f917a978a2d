#pragma once
#include <cstddef>
#include <cstdint>

// Fixed numbers of the camera protocol. docs/protocol.md explains each of them.
namespace wire {

// Frame header: "VTRL" in byte order, i.e. the little-endian u32 0x4C525456.
inline constexpr uint8_t kMagic[4] = {'V', 'T', 'R', 'L'};
inline constexpr uint32_t kMagicValue = 0x4C525456u;
inline constexpr uint16_t kProtocolVersion = 1;
inline constexpr size_t kFrameHeaderSize = 24;

// Hard maximum of one frame's payload: 8 MiB holds a 4K key frame and the 256 KiB capability document
// with room to spare. A frame announcing more is refused before any of its payload is read.
inline constexpr uint32_t kMaxPayload = 8u * 1024u * 1024u;
// Datagrams (LAN search and the login-less settings) are much smaller.
inline constexpr uint32_t kMaxDatagramPayload = 8192;

// Ports. A camera accepts logins on TCP kDefaultPort unless its application port was changed, and
// answers LAN requests on UDP kDiscoveryPort of its own address.
inline constexpr uint16_t kDefaultPort = 3478;
inline constexpr uint16_t kDiscoveryPort = 3478;

// Keep-alive: the client sends KEEPALIVE every period; either side treats a connection on which
// nothing arrived for kKeepAliveLossMs as broken.
inline constexpr uint32_t kKeepAlivePeriodMs = 2000;
inline constexpr uint32_t kKeepAliveLossMs = 6000;

// Login.
inline constexpr size_t kNonceSize = 32;
inline constexpr size_t kProofSize = 32;
inline constexpr size_t kMaxUserBytes = 16;
inline constexpr size_t kMaxPasswordBytes = 16;
inline constexpr int32_t kMaxChannel = 5;

// Text answers.
inline constexpr size_t kMaxNameBytes = 64;
inline constexpr size_t kMaxIdentityBytes = 32;  // serial number, model, versions
inline constexpr size_t kCapabilityBufferSize = 262144;
inline constexpr size_t kMaxCapabilityBytes = kCapabilityBufferSize - 1;  // leaves room for the NUL

// Upgrade transfer.
inline constexpr uint32_t kUpgradeChunk = 64u * 1024u;
inline constexpr uint32_t kMaxUpgradeChunk = 1024u * 1024u;
inline constexpr uint32_t kMaxImageBody = 256u * 1024u * 1024u;

}  // namespace wire
