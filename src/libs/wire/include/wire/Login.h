#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "wire/Constants.h"
#include "wire/Payloads.h"

// Challenge-response login. The camera sends a fresh random nonce for every login; the client proves
// that it knows the password with
//     proof = HMAC-SHA256(key = password, message = nonce || user || u32le(channel))
// and the camera compares in constant time. The password itself never crosses the wire. A password
// change is proven with the old password and carries the new one sealed under a key derived from the
// old password, the login's nonce and a fresh salt.
// Passwords and users are the narrow bytes of their fields (at most 16, no NUL).
namespace wire {

using Nonce = std::array<uint8_t, kNonceSize>;
using Proof = std::array<uint8_t, kProofSize>;

// Fills the nonce from the system's random source. WIRE_OK or WIRE_ERR_CRYPTO.
int MakeNonce(Nonce& nonce);

// WIRE_ERR_TEXT when the user or password is longer than 16 bytes, WIRE_ERR_VALUE for a channel
// outside 0..5, WIRE_ERR_CRYPTO when libcrypto fails.
int ComputeLoginProof(std::string_view password, const Nonce& nonce, std::string_view user, int32_t iChannel,
                      Proof& proof);

// True only when the proof was made with this password, nonce, user and channel.
bool VerifyLoginProof(std::string_view password, const Nonce& nonce, std::string_view user, int32_t iChannel,
                      const Proof& proof);

// Client side of SET_PASSWORD. WIRE_ERR_TEXT for an empty new password or one above 16 bytes.
int SealPasswordChange(std::string_view oldPassword, std::string_view newPassword, const Nonce& nonce,
                       PasswordChange& change);

// Camera side: checks the proof against the stored password and recovers the new one.
// WIRE_ERR_VALUE when the proof does not match (answer RESULT_WRONG_ACCOUNT).
int OpenPasswordChange(std::string_view storedPassword, const Nonce& nonce, const PasswordChange& change,
                       std::string& strNewPassword);

}  // namespace wire
