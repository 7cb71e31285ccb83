#pragma once

// The primitives under the string cipher: the SHA-1 and SHA-256 digests, AES-CBC
// padded per PKCS #7, padded standard Base64, and a secure random source. Bytes
// travel as std::string. Stateless; any thread.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Palquin::Core::Security {

class CryptoPrimitives {
public:
    virtual ~CryptoPrimitives() = default;
    virtual std::string Sha1(std::string_view data) const = 0;
    virtual std::string Sha256(std::string_view data) const = 0;
    // Key of 16, 24 or 32 bytes, vector of 16.
    virtual std::string AesCbcEncrypt(std::string_view key, std::string_view iv, std::string_view plain) const = 0;
    // Nullopt when the padding or the length is wrong.
    virtual std::optional<std::string> AesCbcDecrypt(std::string_view key, std::string_view iv,
                                                     std::string_view cipher) const = 0;
    virtual std::string Base64Encode(std::string_view bytes) const = 0;
    // Nullopt for text that is not Base64.
    virtual std::optional<std::string> Base64Decode(std::string_view text) const = 0;
    virtual std::string RandomBytes(std::size_t count) const = 0;
    // Overwrites key material before it is released.
    virtual void Cleanse(std::string& secret) const = 0;
};

// The platform's primitives.
const CryptoPrimitives& PlatformCryptoPrimitives();

}  // namespace Palquin::Core::Security
