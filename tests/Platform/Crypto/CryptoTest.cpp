#include "Platform/Crypto/Crypto.h"

#include <gtest/gtest.h>

#include <set>

namespace Palquin::Platform::Crypto {
namespace {

Bytes Hex(std::string_view hex) {
    auto bytes = FromHex(hex);
    EXPECT_TRUE(bytes) << hex;
    return bytes.value_or(Bytes{});
}

TEST(Hashes, MatchKnownVectors) {
    const std::string longText = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    struct Case {
        std::string input;
        const char* sha1;
        const char* sha256;
    };
    const Case cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709",
         "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d",
         "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {longText, "84983e441c3bd26ebaae4aa1f95129e5e54670f1",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f",
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.substr(0, 16));
        EXPECT_EQ(ToHex(Sha1(c.input)), c.sha1);
        EXPECT_EQ(ToHex(Sha256(c.input)), c.sha256);
    }
}

// NIST SP 800-38A, F.2.1 and F.2.5 (CBC-AES128 and CBC-AES256, four blocks).
const char* kNistIv = "000102030405060708090a0b0c0d0e0f";
const char* kNistPlain =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";

struct NistCase {
    const char* name;
    const char* key;
    const char* cipher;
};
const NistCase kNistCases[] = {
    {"AES-128", "2b7e151628aed2a6abf7158809cf4f3c",
     "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
     "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
    {"AES-256", "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
     "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
     "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"},
};

TEST(AesCbc, MatchesNistVectorsAndAddsAFullPaddingBlock) {
    for (const auto& c : kNistCases) {
        SCOPED_TRACE(c.name);
        auto encrypted = AesCbcEncrypt(Hex(c.key), Hex(kNistIv), Hex(kNistPlain));
        ASSERT_TRUE(encrypted);
        ASSERT_EQ(encrypted.value->size(), 80u);  // 64 bytes of text are block-aligned: one more block of 0x10s
        EXPECT_EQ(ToHex(ByteView(*encrypted.value).first(64)), c.cipher);

        auto decrypted = AesCbcDecrypt(Hex(c.key), Hex(kNistIv), *encrypted.value);
        ASSERT_TRUE(decrypted);
        EXPECT_EQ(ToHex(*decrypted.value), kNistPlain);

        // Without the padding block the last plain block ends in 0x10 but is no padding.
        auto unpadded = AesCbcDecrypt(Hex(c.key), Hex(kNistIv), Hex(c.cipher));
        EXPECT_EQ(unpadded.error, CipherError::BadPadding);
        EXPECT_FALSE(unpadded.value);
    }
}

TEST(AesCbc, PaddingLengths) {
    const Bytes key = Hex(kNistCases[1].key), iv = Hex(kNistIv);
    struct Case {
        std::string plain;
        std::size_t cipherSize;
    };
    const Case cases[] = {{"", 16}, {"a", 16}, {std::string(15, 'x'), 16}, {std::string(16, 'x'), 32},
                          {"\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85 \xd8\xaf\xd9\x86\xdb\x8c\xd8\xa7", 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain.size());
        auto encrypted = AesCbcEncrypt(key, iv, ToBytes(c.plain));
        ASSERT_TRUE(encrypted);
        EXPECT_EQ(encrypted.value->size(), c.cipherSize);
        auto decrypted = AesCbcDecrypt(key, iv, *encrypted.value);
        ASSERT_TRUE(decrypted);
        EXPECT_EQ(ToString(*decrypted.value), c.plain);
    }
    EXPECT_EQ(Base64Encode(*AesCbcEncrypt(key, iv, {}).value).size(), 24u);
}

TEST(AesCbc, FailuresAreValues) {
    const Bytes key = Hex(kNistCases[1].key), iv = Hex(kNistIv);
    const Bytes cipher = *AesCbcEncrypt(key, iv, ToBytes("a secret device id")).value;
    Bytes wrongKey = key;
    wrongKey[0] ^= 1;
    Bytes damaged = cipher;
    damaged.back() ^= 0x5a;
    struct Case {
        const char* name;
        Bytes key;
        Bytes iv;
        Bytes cipher;
        CipherError error;
    };
    const Case cases[] = {
        {"wrong key", wrongKey, iv, cipher, CipherError::BadPadding},
        {"damaged last block", key, iv, damaged, CipherError::BadPadding},
        {"not whole blocks", key, iv, Bytes(cipher.begin(), cipher.end() - 1), CipherError::InvalidLength},
        {"empty", key, iv, {}, CipherError::InvalidLength},
        {"short key", Bytes(15, 1), iv, cipher, CipherError::InvalidKey},
        {"short iv", key, Bytes(8, 1), cipher, CipherError::InvalidIv},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = AesCbcDecrypt(c.key, c.iv, c.cipher);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.error, c.error);
    }
    EXPECT_EQ(AesCbcEncrypt(Bytes(20, 1), iv, cipher).error, CipherError::InvalidKey);
}

TEST(Base64, EncodesAndDecodesRfc4648Vectors) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xff\xfe\xfd", "//79"},
        {"\xfb\xff", "+/8="},
    };
    for (const auto& [plain, encoded] : cases) {
        SCOPED_TRACE(encoded);
        EXPECT_EQ(Base64Encode(ToBytes(plain)), encoded);
        auto decoded = Base64Decode(encoded);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(ToString(*decoded), plain);
    }
    EXPECT_EQ(ToString(*Base64Decode("Zm9v\r\nYmFy")), "foobar");
}

TEST(Base64, ReportsInvalidInput) {
    for (const char* text : {"Zg", "Zg=", "Z===", "====", "=Zg=", "Zg==Zg==", "Zm9v!", "Zm9-", "Zm9_", "Zm=v"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Base64Decode(text));
    }
}

TEST(RandomBytes, AreFreshEachTime) {
    std::set<Bytes> seen;
    for (int i = 0; i < 64; ++i) {
        auto bytes = RandomBytes(16);
        ASSERT_EQ(bytes.size(), 16u);
        seen.insert(bytes);
    }
    EXPECT_EQ(seen.size(), 64u);
    EXPECT_TRUE(RandomBytes(0).empty());
}

}  // namespace
}  // namespace Palquin::Platform::Crypto
