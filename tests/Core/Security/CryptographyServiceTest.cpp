#include "Core/Security/CryptographyService.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

namespace {

using namespace Palquin::Core::Security;

// Test-only configuration; the app's values come from its settings file.
CryptographySettings TestSettings() { return CryptographySettings::FromValues("abcdefgh12345678", "1234567890abcdef", "testpass"); }

std::string Hex(const std::string& bytes) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

class CryptographyServiceTest : public ::testing::Test {
protected:
    CryptographyService crypto{TestSettings()};
};

// Expected values computed apart from this code: the key with Python's hashlib
// (SHA-1 over password+salt, then the numbered blocks), the cipher texts with
// `openssl enc -aes-256-cbc -K <key> -iv <vector> -nosalt -base64`.
TEST_F(CryptographyServiceTest, MatchesAnIndependentlyComputedVector) {
    EXPECT_EQ(Hex(crypto.DeriveKey("testpass")), "19b91f94052da88ad3173e70e6f36e5d01f7c5343557492704c12f2f615f948c");
    struct Case {
        std::string plain;
        std::string base64;
    };
    const Case cases[] = {
        {"device-42-سلام", "WqhknqLMV4GktwsIx/mqkDy68dsifilcu8eLVkMit0M="},
        {"", "axVnyD7zOmdBtg29l7skSw=="},
        {"0123456789abcdef", "ki1R7mVZnMHWUWEqkiMuFqQXNBNExWa2ANO5TtUT7ek="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(crypto.Encrypt(c.plain, "testpass"), c.base64);
        EXPECT_EQ(crypto.EncryptWithBuiltInPassword(c.plain), c.base64);
        if (!c.plain.empty()) { EXPECT_EQ(crypto.Decrypt(c.base64, "testpass"), c.plain); }
    }
}

TEST_F(CryptographyServiceTest, EdgeCases) {
    EXPECT_EQ(crypto.Encrypt("", "other").size(), 24u);                  // one block of padding
    EXPECT_EQ(crypto.Encrypt("0123456789abcdef", "other").size(), 44u);  // a full padding block added
    for (const std::string& text : std::vector<std::string>{"x", "نام کاربری ۱۲۳", std::string(1000, 'q')}) {
        SCOPED_TRACE(text.substr(0, 10));
        EXPECT_EQ(crypto.Decrypt(crypto.Encrypt(text, "pw"), "pw"), text);
        // Enciphered under the built-in password: a wrong password falls back to it.
        EXPECT_EQ(crypto.Decrypt(crypto.EncryptWithBuiltInPassword(text), "wrong"), text);
    }
    // Neither password fits: the empty text.
    EXPECT_EQ(crypto.Decrypt(crypto.Encrypt("secret", "one"), "two"), "");
    // Not a whole number of blocks.
    EXPECT_EQ(crypto.Decrypt("AAECAwQ=", "pw"), "");
    EXPECT_EQ(crypto.Decrypt("", "pw"), "");
    // An empty plain text reads as a failure and is tried again with the built-in password.
    EXPECT_EQ(crypto.Decrypt(crypto.Encrypt("", "pw"), "pw"), "");
    EXPECT_THROW(crypto.Decrypt("not base64!", "pw"), FormatError);
    EXPECT_THROW(crypto.Decrypt("abc", "pw"), FormatError);
}

TEST_F(CryptographyServiceTest, HashStrings) {
    EXPECT_EQ(crypto.GetHashString(""), "47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU=");
    EXPECT_EQ(crypto.GetHashString("سلام"), "vaH6SDRTNmGHQf0sS8AoCesJnEmpsC+1BWQBq21Nw+Y=");
}

// A cipher of the test's own: bytes reversed after a one-byte XOR with the key's
// first byte, length kept, refusing empty input. Enough to tell which T ran.
class ReversingCipher final : public SymmetricAlgorithm {
public:
    std::string Encrypt(std::string_view key, std::string_view, std::string_view plain) const override {
        std::string out(plain.rbegin(), plain.rend());
        for (char& c : out) c = static_cast<char>(c ^ key[0]);
        return out;
    }
    std::optional<std::string> Decrypt(std::string_view key, std::string_view iv, std::string_view cipher) const override {
        if (cipher.empty()) return std::nullopt;
        return Encrypt(key, iv, cipher);
    }
};

// The template forms run the same key derivation and Base64 around the cipher or hash T.
TEST_F(CryptographyServiceTest, TemplateFormsUseTheGivenAlgorithm) {
    const std::string text = "device-42-سلام";
    // T = Aes is the plain form, and its round trip gives the text back.
    EXPECT_EQ(crypto.Encrypt<Aes>(text, "testpass"), "WqhknqLMV4GktwsIx/mqkDy68dsifilcu8eLVkMit0M=");
    EXPECT_EQ(crypto.Decrypt<Aes>(crypto.Encrypt<Aes>(text, "pw"), "pw"), text);

    // Another cipher: its own output, and its round trip.
    const std::string other = crypto.Encrypt<ReversingCipher>(text, "pw");
    EXPECT_NE(other, crypto.Encrypt(text, "pw"));
    EXPECT_EQ(crypto.Decrypt<ReversingCipher>(other, "pw"), text);

    // No fallback to the built-in password: a failure is the empty text.
    EXPECT_EQ(crypto.Decrypt<Aes>(crypto.EncryptWithBuiltInPassword(text), "wrong"), "");
    EXPECT_EQ(crypto.Decrypt<Aes>("AAECAwQ=", "pw"), "");
    EXPECT_EQ(crypto.Decrypt<ReversingCipher>("", "pw"), "");
    EXPECT_THROW(crypto.Decrypt<Aes>("not base64!", "pw"), FormatError);

    // Hashes: SHA-256 is the plain form; SHA-1 of no bytes is its well-known digest.
    EXPECT_EQ(crypto.GetHashString<SHA256>("سلام"), crypto.GetHashString("سلام"));
    EXPECT_EQ(crypto.GetHashString<SHA1>(""), "2jmj7l5rSw0yVb/vlWAYkK/YBwk=");

    // Through the interface, as callers hold the service.
    const ICryptographyService& service = crypto;
    EXPECT_EQ(service.Decrypt<Aes>(service.Encrypt<Aes>("x", "k"), "k"), "x");
}

class FixedRandom final : public CryptoPrimitives {
public:
    std::string Sha1(std::string_view d) const override { return PlatformCryptoPrimitives().Sha1(d); }
    std::string Sha256(std::string_view d) const override { return PlatformCryptoPrimitives().Sha256(d); }
    std::string AesCbcEncrypt(std::string_view k, std::string_view i, std::string_view p) const override {
        return PlatformCryptoPrimitives().AesCbcEncrypt(k, i, p);
    }
    std::optional<std::string> AesCbcDecrypt(std::string_view k, std::string_view i, std::string_view c) const override {
        return PlatformCryptoPrimitives().AesCbcDecrypt(k, i, c);
    }
    std::string Base64Encode(std::string_view b) const override { return PlatformCryptoPrimitives().Base64Encode(b); }
    std::optional<std::string> Base64Decode(std::string_view t) const override {
        return PlatformCryptoPrimitives().Base64Decode(t);
    }
    void Cleanse(std::string& secret) const override { PlatformCryptoPrimitives().Cleanse(secret); }
    std::string RandomBytes(std::size_t count) const override {
        std::string b;
        for (std::size_t i = 0; i < count; ++i) b += static_cast<char>(i);
        return b;
    }
};

TEST(CryptographyGuid, UsesTheRandomBytesInGuidByteOrder) {
    FixedRandom fixed;
    CryptographyService crypto(TestSettings(), fixed);
    EXPECT_EQ(crypto.CreateSecureCryptographicallyGuid(), "03020100-0504-0706-0809-0a0b0c0d0e0f");
    CryptographyService real(TestSettings());
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) seen.insert(real.CreateSecureCryptographicallyGuid());
    EXPECT_EQ(seen.size(), 100u);
}

TEST(CryptographySettings, LoadsTheFormsAndNamesTheFieldNotTheValue) {
    Palquin::Testing::ScratchFolder dir{"palquin-crypto"};
    auto file = dir / "cryptography.json";
    std::ofstream(file) << R"({"salt":"abcdefgh12345678","vector":"1234567890abcdef","password":"testpass"})";
    auto loaded = CryptographySettings::Load(file);
    EXPECT_EQ(loaded.salt, "abcdefgh12345678");
    EXPECT_EQ(loaded.vector, "1234567890abcdef");
    EXPECT_EQ(loaded.password, "testpass");

    struct Case {
        const char* json;
        const char* field;
    };
    const Case cases[] = {
        {R"({"salt":"ABCDEFGH12345678","vector":"1234567890abcdef","password":"testpass"})", "salt"},
        {R"({"salt":"abcdefgh1234567","vector":"1234567890abcdef","password":"testpass"})", "salt"},
        {R"({"salt":"abcdefgh12345678","vector":"1234567890abcdeff","password":"testpass"})", "vector"},
        {R"({"salt":"abcdefgh12345678","vector":"1234567890abcdef","password":"testpas1"})", "password"},
        {R"({"salt":"abcdefgh12345678","vector":"1234567890abcdef"})", "password"},
        {R"({"salt":)", "JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            CryptographySettings::Parse(c.json);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            std::string message = e.what();
            EXPECT_NE(message.find(c.field), std::string::npos) << message;
            EXPECT_EQ(message.find("1234567890abcde"), std::string::npos) << message;
            EXPECT_EQ(message.find("testpas"), std::string::npos) << message;
        }
    }
    EXPECT_THROW(CryptographySettings::Load(dir / "missing.json"), std::runtime_error);
}

}  // namespace
