#include "Core/Security/CryptoPrimitives.h"

#include "Platform/Crypto/Crypto.h"

#include <openssl/crypto.h>

#include <stdexcept>

namespace Palquin::Core::Security {

namespace {

namespace C = Platform::Crypto;

C::ByteView View(std::string_view s) { return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}; }
std::string Text(const C::Bytes& b) { return std::string(b.begin(), b.end()); }

class Primitives final : public CryptoPrimitives {
public:
    std::string Sha1(std::string_view data) const override { return Text(C::Sha1(View(data))); }
    std::string Sha256(std::string_view data) const override { return Text(C::Sha256(View(data))); }
    std::string AesCbcEncrypt(std::string_view key, std::string_view iv, std::string_view plain) const override {
        auto result = C::AesCbcEncrypt(View(key), View(iv), View(plain));
        if (!result) throw std::invalid_argument("AES key or vector has the wrong length");
        return Text(*result.value);
    }
    std::optional<std::string> AesCbcDecrypt(std::string_view key, std::string_view iv,
                                             std::string_view cipher) const override {
        auto result = C::AesCbcDecrypt(View(key), View(iv), View(cipher));
        if (!result) return std::nullopt;
        return Text(*result.value);
    }
    std::string Base64Encode(std::string_view bytes) const override { return C::Base64Encode(View(bytes)); }
    std::optional<std::string> Base64Decode(std::string_view text) const override {
        auto bytes = C::Base64Decode(text);
        if (!bytes) return std::nullopt;
        return Text(*bytes);
    }
    std::string RandomBytes(std::size_t count) const override { return Text(C::RandomBytes(count)); }
    void Cleanse(std::string& secret) const override {
        if (!secret.empty()) OPENSSL_cleanse(secret.data(), secret.size());
    }
};

}  // namespace

const CryptoPrimitives& PlatformCryptoPrimitives() {
    static const Primitives primitives;
    return primitives;
}

}  // namespace Palquin::Core::Security
