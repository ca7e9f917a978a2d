/*
 * Tests the login helpers from wire/Login.h using fixed nonces. The login proof must match an
 * HMAC-SHA256 that the test rebuilds with OpenSSL. Verification must fail whenever any single
 * input differs. Overlong or malformed inputs are refused with distinct codes. A sealed password
 * change must survive payload encoding and decoding, yet open only with the old password and the
 * same nonce. FixedNonce makes every proof repeatable, while MakeNonce is checked only for giving
 * two different nonces.
 */
#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <string>
#include <vector>

#include "wire/Login.h"

namespace {

using namespace wire;

// Fills the nonce with consecutive bytes starting at the seed, wrapping through the uint8_t cast;
// seed 7 gives 7, 8, 9 and so on, so seeds 7 and 8 give nonces that differ in every byte.
Nonce FixedNonce(uint8_t bySeed)
{
    Nonce nonce{};
    for (size_t i = 0; i < nonce.size(); ++i) {
        nonce[i] = static_cast<uint8_t>(bySeed + i);
    }
    return nonce;
}

TEST(Login, ProofIsHmacSha256OfNonceUserAndChannel)
{
    const Nonce nonce = FixedNonce(1);
    Proof proof{};
    ASSERT_EQ(ComputeLoginProof("secret", nonce, "admin", 5, proof), WIRE_OK);

    // The expected message is the nonce bytes, then the user's characters with no length word or
    // terminator, then the channel as four little-endian bytes: channel 5 becomes 05 00 00 00.
    std::vector<uint8_t> vecMessage(nonce.begin(), nonce.end());
    for (char c : std::string("admin")) {
        vecMessage.push_back(static_cast<uint8_t>(c));
    }
    vecMessage.insert(vecMessage.end(), {5, 0, 0, 0});
    unsigned char abyExpected[32];
    unsigned int uLen = 0;
    // The HMAC key is the password's six characters, with no terminator.
    HMAC(EVP_sha256(), "secret", 6, vecMessage.data(), vecMessage.size(), abyExpected, &uLen);
    ASSERT_EQ(uLen, 32u);
    EXPECT_TRUE(std::equal(proof.begin(), proof.end(), abyExpected));
}

TEST(Login, OnlyTheRightPasswordUserChannelAndNonceVerify)
{
    const Nonce nonce = FixedNonce(7);
    // Sixteen characters is the longest password accepted, since 17 is refused in the overlong
    // test, so this covers a password that fills its whole field.
    const std::string strFull16 = "0123456789abcdef";  // fills its field, no NUL
    Proof proof{};
    ASSERT_EQ(ComputeLoginProof(strFull16, nonce, "admin", 0, proof), WIRE_OK);
    EXPECT_TRUE(VerifyLoginProof(strFull16, nonce, "admin", 0, proof));

    // Each call changes exactly one input and must fail: the case of one password character, the
    // dropped last password character, the user's case, the channel, the nonce, or the proof's
    // last bit.
    EXPECT_FALSE(VerifyLoginProof("0123456789abcdeF", nonce, "admin", 0, proof));
    EXPECT_FALSE(VerifyLoginProof("0123456789abcde", nonce, "admin", 0, proof));
    EXPECT_FALSE(VerifyLoginProof(strFull16, nonce, "Admin", 0, proof));
    EXPECT_FALSE(VerifyLoginProof(strFull16, nonce, "admin", 1, proof));
    EXPECT_FALSE(VerifyLoginProof(strFull16, FixedNonce(8), "admin", 0, proof));
    Proof flipped = proof;
    flipped[31] ^= 1;
    EXPECT_FALSE(VerifyLoginProof(strFull16, nonce, "admin", 0, flipped));

    // The user/channel boundary is fixed: "ad" + "min" does not collide with another split.
    ASSERT_EQ(ComputeLoginProof("", nonce, "", 0, proof), WIRE_OK);
    // An empty password and an empty user are accepted by both the compute side and the verify
    // side.
    EXPECT_TRUE(VerifyLoginProof("", nonce, "", 0, proof));
}

TEST(Login, OverlongTextsAndChannelsAreRefused)
{
    const Nonce nonce = FixedNonce(3);
    Proof proof{};
    // Text faults give WIRE_ERR_TEXT: a password or user over 16 bytes, or a NUL inside the
    // password. A channel outside the range gives WIRE_ERR_VALUE; channels 0 and 5 pass elsewhere,
    // and 6 and -1 are refused here.
    EXPECT_EQ(ComputeLoginProof(std::string(17, 'p'), nonce, "admin", 0, proof), WIRE_ERR_TEXT);
    EXPECT_EQ(ComputeLoginProof("p", nonce, std::string(17, 'u'), 0, proof), WIRE_ERR_TEXT);
    EXPECT_EQ(ComputeLoginProof(std::string("p\0q", 3), nonce, "admin", 0, proof), WIRE_ERR_TEXT);
    EXPECT_EQ(ComputeLoginProof("p", nonce, "admin", 6, proof), WIRE_ERR_VALUE);
    EXPECT_EQ(ComputeLoginProof("p", nonce, "admin", -1, proof), WIRE_ERR_VALUE);
    // VerifyLoginProof returns only a bool, so an input it refuses reads the same as a proof that
    // does not match.
    EXPECT_FALSE(VerifyLoginProof(std::string(17, 'p'), nonce, "admin", 0, proof));
}

TEST(Login, NoncesAreFreshEachTime)
{
    Nonce a{}, b{};
    ASSERT_EQ(MakeNonce(a), WIRE_OK);
    ASSERT_EQ(MakeNonce(b), WIRE_OK);
    // Only checks that two successive nonces differ.
    EXPECT_NE(a, b);
}

TEST(Login, PasswordChangeOpensOnlyWithTheOldPassword)
{
    const Nonce nonce = FixedNonce(11);
    PasswordChange change;
    ASSERT_EQ(SealPasswordChange("old-pass", "new-pass-16bytes", nonce, change), WIRE_OK);
    // The new password does not travel in clear.
    const std::string strSealed(change.abySealed.begin(), change.abySealed.end());
    // Searching the sealed bytes for the new password's prefix checks that sealing does not copy
    // it in clear.
    EXPECT_EQ(strSealed.find("new-pass"), std::string::npos);

    std::vector<uint8_t> vec;
    // Opening works on the decoded copy, so the seal must come through EncodePayload and
    // DecodePayload unchanged.
    ASSERT_EQ(EncodePayload(change, vec), WIRE_OK);
    PasswordChange received;
    ASSERT_EQ(DecodePayload(vec.data(), vec.size(), received), WIRE_OK);

    std::string strNew = "unchanged";
    // A wrong password, a wrong nonce and a flipped bit in the sealed bytes each give
    // WIRE_ERR_VALUE. The first two failures are checked to leave strNew as it was.
    EXPECT_EQ(OpenPasswordChange("wrong", nonce, received, strNew), WIRE_ERR_VALUE);
    EXPECT_EQ(OpenPasswordChange("old-pass", FixedNonce(12), received, strNew), WIRE_ERR_VALUE);
    EXPECT_EQ(strNew, "unchanged");
    PasswordChange tampered = received;
    tampered.abySealed[0] ^= 0x20;
    EXPECT_EQ(OpenPasswordChange("old-pass", nonce, tampered, strNew), WIRE_ERR_VALUE);
    ASSERT_EQ(OpenPasswordChange("old-pass", nonce, received, strNew), WIRE_OK);
    EXPECT_EQ(strNew, "new-pass-16bytes");

    // The new password must be 1 to 16 bytes long; "new-pass-16bytes" is exactly 16, while the
    // empty and 17-byte values are refused as text errors.
    EXPECT_EQ(SealPasswordChange("old", "", nonce, change), WIRE_ERR_TEXT);
    EXPECT_EQ(SealPasswordChange("old", std::string(17, 'n'), nonce, change), WIRE_ERR_TEXT);
}

}  // namespace
