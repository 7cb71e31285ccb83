#pragma once

// String cipher, hashing and random GUIDs. The cipher is a wire format shared with
// the server (it deciphers the device id we send), so its transform is fixed:
// PBKDF1-style key derivation on SHA-1 (2 iterations, 32 bytes), AES-256-CBC with
// PKCS #7, Base64 text.
//
//   auto sent = crypto.EncryptWithBuiltInPassword(Application::deviceUniqueIdentifier());
//   auto back = crypto.Decrypt(sent, "other");   // falls back to the built-in password
//   auto same = crypto.Decrypt<Aes>(crypto.Encrypt<Aes>(text, "pw"), "pw");   // no fallback
//
// Main thread only; no mutable state.

#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "Core/Security/CryptoAlgorithms.h"

namespace Palquin::Core::Security {

// Text given to Decrypt that is not Base64.
class FormatError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class ICryptographyService {
public:
    virtual ~ICryptographyService() = default;

    // A GUID made of 16 secure random bytes as they are (no version bits), as text
    // 8-4-4-4-12 in lower case.
    virtual std::string CreateSecureCryptographicallyGuid() const = 0;
    // The plain text, or empty when deciphering fails under `password` and then
    // under the built-in password. Throws FormatError for text that is not Base64.
    virtual std::string Decrypt(std::string_view value, std::string_view password) const = 0;
    // Base64 of the cipher text.
    virtual std::string Encrypt(std::string_view value, std::string_view password) const = 0;
    // Encrypt under the built-in password, which callers never see.
    virtual std::string EncryptWithBuiltInPassword(std::string_view value) const = 0;
    // Decrypt under the built-in password only: the empty text when that fails.
    // Throws FormatError for text that is not Base64.
    virtual std::string DecryptWithBuiltInPassword(std::string_view value) const = 0;
    // Base64 of SHA-256 of the UTF-8 bytes (44 characters).
    virtual std::string GetHashString(std::string_view input) const = 0;

    // The template forms: the same transform with the cipher or hash T, made
    // without arguments. Decrypt<T> has no fallback password: a failure is the
    // empty text. Not Base64 throws FormatError, as above.
    template <class T>
    std::string Encrypt(std::string_view value, std::string_view password) const {
        static_assert(std::is_base_of_v<SymmetricAlgorithm, T> && std::is_default_constructible_v<T>);
        const T cipher;
        return EncryptWith(cipher, value, password);
    }
    template <class T>
    std::string Decrypt(std::string_view value, std::string_view password) const {
        static_assert(std::is_base_of_v<SymmetricAlgorithm, T> && std::is_default_constructible_v<T>);
        const T cipher;
        return DecryptWith(cipher, value, password);
    }
    template <class T>
    std::string GetHashString(std::string_view input) const {
        static_assert(std::is_base_of_v<HashAlgorithm, T> && std::is_default_constructible_v<T>);
        const T hash;
        return GetHashStringWith(hash, input);
    }

protected:
    virtual std::string EncryptWith(const SymmetricAlgorithm& cipher, std::string_view value,
                                    std::string_view password) const = 0;
    virtual std::string DecryptWith(const SymmetricAlgorithm& cipher, std::string_view value,
                                    std::string_view password) const = 0;
    virtual std::string GetHashStringWith(const HashAlgorithm& hash, std::string_view input) const = 0;
};

}  // namespace Palquin::Core::Security
