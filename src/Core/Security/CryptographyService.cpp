#include "Core/Security/CryptographyService.h"

#include <unicode/unistr.h>

#include <string>

namespace Palquin::Core::Security {

namespace {

// Broken UTF-8 (a wrong key can still leave valid-looking padding) becomes U+FFFD.
std::string SanitizedUtf8(const std::string& bytes) {
    auto text = icu::UnicodeString::fromUTF8(icu::StringPiece(bytes.data(), static_cast<int32_t>(bytes.size())));
    std::string out;
    text.toUTF8String(out);
    return out;
}

// Wipes a derived key or its intermediate digests when it goes out of scope.
class Secret {
public:
    Secret(const CryptoPrimitives& primitives, std::string value) : primitives_(primitives), value_(std::move(value)) {}
    ~Secret() { primitives_.Cleanse(value_); }
    Secret(const Secret&) = delete;
    Secret& operator=(const Secret&) = delete;
    const std::string& get() const { return value_; }

private:
    const CryptoPrimitives& primitives_;
    std::string value_;
};

}  // namespace

CryptographyService::CryptographyService(CryptographySettings settings, const CryptoPrimitives& primitives)
    : settings_(std::move(settings)), primitives_(primitives), aes_(primitives) {}

std::string CryptographyService::DeriveKey(std::string_view password) const {
    Secret input(primitives_, std::string(password) + settings_.salt);
    std::string base = primitives_.Sha1(input.get());
    for (int i = 1; i < _iterations - 1; ++i) {
        Secret previous(primitives_, std::move(base));
        base = primitives_.Sha1(previous.get());
    }
    Secret baseSecret(primitives_, std::move(base));
    std::string key = primitives_.Sha1(baseSecret.get());
    const std::size_t keyBytes = _keySize / 8;
    for (int block = 1; key.size() < keyBytes; ++block) {
        Secret blockInput(primitives_, std::to_string(block) + baseSecret.get());
        Secret digest(primitives_, primitives_.Sha1(blockInput.get()));
        key += digest.get();
    }
    // Wipe the unused tail before cutting it off; it stays in the buffer otherwise.
    volatile char* tail = key.data();
    for (std::size_t i = keyBytes; i < key.size(); ++i) tail[i] = 0;
    key.resize(keyBytes);
    return key;
}

std::string CryptographyService::EncryptWith(const SymmetricAlgorithm& cipher, std::string_view value,
                                             std::string_view password) const {
    Secret key(primitives_, DeriveKey(password));
    return primitives_.Base64Encode(cipher.Encrypt(key.get(), settings_.vector, value));
}

std::string CryptographyService::Encrypt(std::string_view value, std::string_view password) const {
    return EncryptWith(aes_, value, password);
}

std::string CryptographyService::EncryptWithBuiltInPassword(std::string_view value) const {
    return Encrypt(value, settings_.password);
}

std::string CryptographyService::DecryptWithBuiltInPassword(std::string_view value) const {
    return Decipher(aes_, CipherBytes(value), settings_.password);
}

std::string CryptographyService::CipherBytes(std::string_view value) const {
    auto bytes = primitives_.Base64Decode(value);
    if (!bytes) throw FormatError("The input is not a valid Base64 text.");
    return std::move(*bytes);
}

std::string CryptographyService::Decipher(const SymmetricAlgorithm& cipher, const std::string& bytes,
                                          std::string_view password) const {
    Secret key(primitives_, DeriveKey(password));
    auto plain = cipher.Decrypt(key.get(), settings_.vector, bytes);
    return plain ? SanitizedUtf8(*plain) : std::string();
}

std::string CryptographyService::DecryptWith(const SymmetricAlgorithm& cipher, std::string_view value,
                                             std::string_view password) const {
    return Decipher(cipher, CipherBytes(value), password);
}

std::string CryptographyService::Decrypt(std::string_view value, std::string_view password) const {
    const std::string bytes = CipherBytes(value);
    auto plain = Decipher(aes_, bytes, password);
    if (!plain.empty()) return plain;
    return Decipher(aes_, bytes, settings_.password);
}

std::string CryptographyService::GetHashStringWith(const HashAlgorithm& hash, std::string_view input) const {
    return primitives_.Base64Encode(hash.ComputeHash(input));
}

std::string CryptographyService::GetHashString(std::string_view input) const {
    return primitives_.Base64Encode(primitives_.Sha256(input));
}

std::string CryptographyService::CreateSecureCryptographicallyGuid() const {
    auto b = primitives_.RandomBytes(16);
    // GUID byte order: the first three groups are little-endian numbers.
    static constexpr int order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        auto byte = static_cast<unsigned char>(b[static_cast<std::size_t>(order[i])]);
        out += hex[byte >> 4];
        out += hex[byte & 0x0F];
    }
    return out;
}

}  // namespace Palquin::Core::Security
