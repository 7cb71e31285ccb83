#pragma once

#include "Core/Security/CryptoPrimitives.h"
#include "Core/Security/CryptographySettings.h"
#include "Core/Security/ICryptographyService.h"

namespace Palquin::Core::Security {

class CryptographyService final : public ICryptographyService {
public:
    explicit CryptographyService(CryptographySettings settings,
                                 const CryptoPrimitives& primitives = PlatformCryptoPrimitives());

    std::string CreateSecureCryptographicallyGuid() const override;
    std::string Decrypt(std::string_view value, std::string_view password) const override;
    std::string Encrypt(std::string_view value, std::string_view password) const override;
    std::string EncryptWithBuiltInPassword(std::string_view value) const override;
    std::string DecryptWithBuiltInPassword(std::string_view value) const override;
    std::string GetHashString(std::string_view input) const override;
    using ICryptographyService::Decrypt;
    using ICryptographyService::Encrypt;
    using ICryptographyService::GetHashString;

    // The 32-byte key for a password under the configured salt.
    std::string DeriveKey(std::string_view password) const;

    static constexpr std::string_view _hash = "SHA1";
    static constexpr int _iterations = 2;
    static constexpr int _keySize = 256;

protected:
    std::string EncryptWith(const SymmetricAlgorithm& cipher, std::string_view value,
                            std::string_view password) const override;
    std::string DecryptWith(const SymmetricAlgorithm& cipher, std::string_view value,
                            std::string_view password) const override;
    std::string GetHashStringWith(const HashAlgorithm& hash, std::string_view input) const override;

private:
    // Empty on any deciphering failure.
    std::string Decipher(const SymmetricAlgorithm& cipher, const std::string& bytes, std::string_view password) const;
    // Base64 decoding; throws FormatError.
    std::string CipherBytes(std::string_view value) const;

    const CryptographySettings settings_;
    const CryptoPrimitives& primitives_;
    const Aes aes_;  // the plain forms' cipher, on the same primitives
};

}  // namespace Palquin::Core::Security
