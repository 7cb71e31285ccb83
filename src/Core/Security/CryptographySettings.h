#pragma once

// The cipher's configuration shared with the server: the key-derivation salt, the
// initialisation vector and the built-in password. They come from a configuration
// file, never from the code, and are never logged (this type has no text form).
//
//   auto settings = CryptographySettings::Load(path);   // throws std::runtime_error naming the problem
//
// File: a JSON object {"salt": "...", "vector": "...", "password": "..."}; salt and
// vector 16 lower-case ASCII letters or digits, password 8 lower-case letters.

#include <filesystem>
#include <string>
#include <string_view>

namespace Palquin::Core::Security {

struct CryptographySettings {
    // The file's name beside the app's packaged read-only assets; deployments supply it
    // with the server's values, it is not kept in the source tree.
    static constexpr std::string_view FileName = "cryptography.json";

    std::string salt;
    std::string vector;
    std::string password;

    // Throws std::invalid_argument naming the field (not its value) when a value is
    // not of its form.
    static CryptographySettings FromValues(std::string salt, std::string vector, std::string password);
    static CryptographySettings Parse(std::string_view json);
    // Throws std::runtime_error when the file cannot be read or is not of the form above.
    static CryptographySettings Load(const std::filesystem::path& file);
};

}  // namespace Palquin::Core::Security
