/*
 * Password login and password change, both built on HMAC-SHA256 keyed with the password. The login
 * proof signs a nonce, the user name and the channel. A change seals the new password by XOR with
 * a keystream derived from the old password, the nonce and a fresh salt. A second HMAC over the
 * sealed record lets the receiver refuse it before decrypting. Distinct labels keep the seal key
 * and the change proof apart, even though both use the same password and nonce.
 */
#include "wire/Login.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <cstring>
#include <vector>

#include "wire/ByteIO.h"

namespace wire {

namespace {

constexpr std::string_view kChangeLabel = "vantrel password change";
constexpr std::string_view kSealLabel = "vantrel password seal";

int _hmac(std::string_view key, const std::vector<uint8_t>& vecMessage, Proof& out)
{
    static const unsigned char kNoKey = 0;  // libcrypto wants a pointer even for an empty key
    const void* pKey = key.empty() ? static_cast<const void*>(&kNoKey) : static_cast<const void*>(key.data());
    unsigned int uLen = 0;
    const unsigned char* p = HMAC(EVP_sha256(), pKey, static_cast<int>(key.size()), vecMessage.data(),
                                  vecMessage.size(), out.data(), &uLen);
    // Fails unless libcrypto wrote exactly a Proof's worth of bytes, so Proof must match the
    // SHA-256 output size.
    return (p != nullptr && uLen == out.size()) ? WIRE_OK : WIRE_ERR_CRYPTO;
}

bool _fits(std::string_view text, size_t nMax)
{
    // An embedded NUL is refused because a fixed-width field ends at its first NUL, and the text
    // would read back shorter.
    return text.size() <= nMax && text.find('\0') == std::string_view::npos;
}

// The message is the nonce bytes, then the user bytes, then the channel as four little-endian
// bytes.
std::vector<uint8_t> _login_message(const Nonce& nonce, std::string_view user, int32_t iChannel)
{
    std::vector<uint8_t> vec;
    CByteWriter w(vec);
    w.Bytes(nonce.data(), nonce.size());
    w.Bytes(user.data(), user.size());
    w.I32(iChannel);
    return vec;
}

int _seal_key(std::string_view password, const Nonce& nonce, const std::array<uint8_t, 16>& salt, Proof& key)
{
    std::vector<uint8_t> vec;
    CByteWriter w(vec);
    w.Bytes(kSealLabel.data(), kSealLabel.size());
    w.Bytes(nonce.data(), nonce.size());
    w.Bytes(salt.data(), salt.size());
    return _hmac(password, vec, key);
}

int _change_proof(std::string_view password, const Nonce& nonce, const PasswordChange& change, Proof& proof)
{
    std::vector<uint8_t> vec;
    CByteWriter w(vec);
    w.Bytes(kChangeLabel.data(), kChangeLabel.size());
    w.Bytes(nonce.data(), nonce.size());
    w.Bytes(change.abySalt.data(), change.abySalt.size());
    w.Bytes(change.abySealed.data(), change.abySealed.size());
    w.U32(change.uLength);
    return _hmac(password, vec, proof);
}

}  // namespace

int MakeNonce(Nonce& nonce)
{
    // RAND_bytes returns 1 only on success. Any other value becomes WIRE_ERR_CRYPTO.
    return RAND_bytes(nonce.data(), static_cast<int>(nonce.size())) == 1 ? WIRE_OK : WIRE_ERR_CRYPTO;
}

int ComputeLoginProof(std::string_view password, const Nonce& nonce, std::string_view user, int32_t iChannel,
                      Proof& proof)
{
    if (!_fits(password, kMaxPasswordBytes) || !_fits(user, kMaxUserBytes)) {
        return WIRE_ERR_TEXT;
    }
    if (iChannel < 0 || iChannel > kMaxChannel) {
        return WIRE_ERR_VALUE;
    }
    return _hmac(password, _login_message(nonce, user, iChannel), proof);
}

bool VerifyLoginProof(std::string_view password, const Nonce& nonce, std::string_view user, int32_t iChannel,
                      const Proof& proof)
{
    // Input that ComputeLoginProof refuses gives false, which the caller sees the same as a wrong
    // password.
    Proof expected{};
    if (ComputeLoginProof(password, nonce, user, iChannel, expected) != WIRE_OK) {
        return false;
    }
    // CRYPTO_memcmp takes the same time wherever the proofs differ.
    return CRYPTO_memcmp(expected.data(), proof.data(), expected.size()) == 0;
}

int SealPasswordChange(std::string_view oldPassword, std::string_view newPassword, const Nonce& nonce,
                       PasswordChange& change)
{
    // An empty new password is refused here, and OpenPasswordChange refuses a zero length too.
    if (!_fits(oldPassword, kMaxPasswordBytes) || newPassword.empty() || !_fits(newPassword, kMaxPasswordBytes)) {
        return WIRE_ERR_TEXT;
    }
    PasswordChange out;
    // A fresh salt for each change gives a new keystream even when the old password and nonce
    // repeat.
    if (RAND_bytes(out.abySalt.data(), static_cast<int>(out.abySalt.size())) != 1) {
        return WIRE_ERR_CRYPTO;
    }
    Proof key{};
    if (int r = _seal_key(oldPassword, nonce, out.abySalt, key)) {
        return r;
    }
    // Bytes past the new password are zero, so they carry the keystream itself. The key is indexed
    // by the sealed position, so abySealed may be no longer than a Proof. For "abc", bytes 0..2
    // are 'a', 'b' and 'c' XOR key[0..2], and uLength is 3.
    for (size_t i = 0; i < out.abySealed.size(); ++i) {
        const uint8_t by = i < newPassword.size() ? static_cast<uint8_t>(newPassword[i]) : 0;
        out.abySealed[i] = static_cast<uint8_t>(by ^ key[i]);
    }
    out.uLength = static_cast<uint32_t>(newPassword.size());
    // The proof covers salt, sealed bytes and length, so altering any of them makes
    // OpenPasswordChange refuse the record.
    if (int r = _change_proof(oldPassword, nonce, out, out.abyProof)) {
        return r;
    }
    OPENSSL_cleanse(key.data(), key.size());
    // The caller's record is written only once every step has succeeded.
    change = out;
    return WIRE_OK;
}

int OpenPasswordChange(std::string_view storedPassword, const Nonce& nonce, const PasswordChange& change,
                       std::string& strNewPassword)
{
    // Accepts only lengths 1..kMaxPasswordBytes, the range SealPasswordChange produces.
    if (change.uLength == 0 || change.uLength > kMaxPasswordBytes) {
        return WIRE_ERR_VALUE;
    }
    Proof expected{};
    if (int r = _change_proof(storedPassword, nonce, change, expected)) {
        return r;
    }
    // The proof is checked before decrypting, so a record sealed with another password is refused
    // instead of yielding garbage text.
    if (CRYPTO_memcmp(expected.data(), change.abyProof.data(), expected.size()) != 0) {
        return WIRE_ERR_VALUE;
    }
    Proof key{};
    if (int r = _seal_key(storedPassword, nonce, change.abySalt, key)) {
        return r;
    }
    // Only the first uLength sealed bytes are opened; the padding is ignored.
    std::string strOut(change.uLength, '\0');
    for (size_t i = 0; i < change.uLength; ++i) {
        strOut[i] = static_cast<char>(change.abySealed[i] ^ key[i]);
    }
    OPENSSL_cleanse(key.data(), key.size());
    // Applies the same no-NUL rule that SealPasswordChange applies to the new password.
    if (strOut.find('\0') != std::string::npos) {
        return WIRE_ERR_TEXT;
    }
    strNewPassword = std::move(strOut);
    return WIRE_OK;
}

}  // namespace wire
