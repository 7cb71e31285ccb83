#include "Core/Security/CryptoAlgorithms.h"

#include "Core/Security/CryptoPrimitives.h"

namespace Palquin::Core::Security {

Aes::Aes() : primitives_(PlatformCryptoPrimitives()) {}

std::string Aes::Encrypt(std::string_view key, std::string_view iv, std::string_view plain) const {
    return primitives_.AesCbcEncrypt(key, iv, plain);
}

std::optional<std::string> Aes::Decrypt(std::string_view key, std::string_view iv, std::string_view cipher) const {
    return primitives_.AesCbcDecrypt(key, iv, cipher);
}

SHA256::SHA256() : primitives_(PlatformCryptoPrimitives()) {}
std::string SHA256::ComputeHash(std::string_view data) const { return primitives_.Sha256(data); }

SHA1::SHA1() : primitives_(PlatformCryptoPrimitives()) {}
std::string SHA1::ComputeHash(std::string_view data) const { return primitives_.Sha1(data); }

}  // namespace Palquin::Core::Security
