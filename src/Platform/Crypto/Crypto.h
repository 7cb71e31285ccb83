#pragma once

// Cryptographic primitives on OpenSSL 3: AES-CBC with PKCS #7 padding, SHA-1,
// SHA-256, secure random bytes and standard Base64 with "=" padding.
//
//   auto cipher = AesCbcEncrypt(key32, iv16, ToBytes("text"));
//   std::string wire = Base64Encode(*cipher.value);
//   auto plain = AesCbcDecrypt(key32, iv16, *Base64Decode(wire));   // .error on a wrong key
//
// Failures that outside data can cause (a wrong key, a damaged cipher text, text
// that is not Base64) are values; only a broken random source throws. Every
// function is safe to call from any thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Palquin::Platform::Crypto {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

Bytes ToBytes(std::string_view text);
std::string ToString(ByteView bytes);
std::string ToHex(ByteView bytes);  // lower case
std::optional<Bytes> FromHex(std::string_view hex);

Bytes Sha1(ByteView data);
Bytes Sha256(ByteView data);
inline Bytes Sha1(std::string_view text) { return Sha1(ToBytes(text)); }
inline Bytes Sha256(std::string_view text) { return Sha256(ToBytes(text)); }

// `count` bytes from the operating system's cryptographically secure source.
// Throws std::runtime_error when the source fails, rather than return weak bytes.
Bytes RandomBytes(std::size_t count);

enum class CipherError {
    None,
    InvalidKey,     // not 16, 24 or 32 bytes
    InvalidIv,      // not 16 bytes
    InvalidLength,  // the cipher text is empty or not a whole number of blocks
    BadPadding,     // wrong key or damaged text: the padding does not check
    Failed,         // the library refused for another reason
};

struct CipherResult {
    std::optional<Bytes> value;
    CipherError error = CipherError::None;

    bool ok() const { return value.has_value(); }
    explicit operator bool() const { return ok(); }
};

// AES-128, -192 or -256 by the key's length, CBC mode, PKCS #7 padding (so the
// output is 1 to 16 bytes longer than the input). The key schedule is wiped after use.
CipherResult AesCbcEncrypt(ByteView key, ByteView iv, ByteView plain);
CipherResult AesCbcDecrypt(ByteView key, ByteView iv, ByteView cipher);

std::string Base64Encode(ByteView data);
// Standard alphabet with "=" padding; ASCII white space is skipped. Absent for any
// other character, a wrong length or misplaced padding.
std::optional<Bytes> Base64Decode(std::string_view text);

// Overwrites secret bytes in a way the compiler may not drop.
void Cleanse(Bytes& secret);

}  // namespace Palquin::Platform::Crypto
