#pragma once

// The algorithms the template forms of the cipher service are written over: a
// symmetric block cipher (CBC mode, PKCS #7 padding) and a hash, each made without
// arguments, as `Encrypt<Aes>` or `GetHashString<SHA1>` make them.
//
//   std::string sent = crypto.Encrypt<Aes>(text, password);   // the same as Encrypt
//   std::string hash = crypto.GetHashString<SHA1>(text);
//
// Stateless; any thread.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace Palquin::Core::Security {

class CryptoPrimitives;

class SymmetricAlgorithm {
public:
    virtual ~SymmetricAlgorithm() = default;
    // Enciphers with a key of the algorithm's size and a vector of one block.
    virtual std::string Encrypt(std::string_view key, std::string_view iv, std::string_view plain) const = 0;
    // Nullopt when the padding or the length is wrong.
    virtual std::optional<std::string> Decrypt(std::string_view key, std::string_view iv,
                                               std::string_view cipher) const = 0;
};

class HashAlgorithm {
public:
    virtual ~HashAlgorithm() = default;
    virtual std::string ComputeHash(std::string_view data) const = 0;
};

// AES in CBC mode with PKCS #7 padding, on the given primitives (the platform's by default).
class Aes final : public SymmetricAlgorithm {
public:
    Aes();
    explicit Aes(const CryptoPrimitives& primitives) : primitives_(primitives) {}
    std::string Encrypt(std::string_view key, std::string_view iv, std::string_view plain) const override;
    std::optional<std::string> Decrypt(std::string_view key, std::string_view iv,
                                       std::string_view cipher) const override;

private:
    const CryptoPrimitives& primitives_;
};

class SHA256 final : public HashAlgorithm {
public:
    SHA256();
    explicit SHA256(const CryptoPrimitives& primitives) : primitives_(primitives) {}
    std::string ComputeHash(std::string_view data) const override;

private:
    const CryptoPrimitives& primitives_;
};

class SHA1 final : public HashAlgorithm {
public:
    SHA1();
    explicit SHA1(const CryptoPrimitives& primitives) : primitives_(primitives) {}
    std::string ComputeHash(std::string_view data) const override;

private:
    const CryptoPrimitives& primitives_;
};

}  // namespace Palquin::Core::Security
