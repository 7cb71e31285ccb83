#include "Core/Security/CryptographySettings.h"

#include "Core/Json/JsonService.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Palquin::Core::Security {

namespace {

struct SettingsFile {
    std::optional<std::string> salt;
    std::optional<std::string> vector;
    std::optional<std::string> password;
};
BOOST_DESCRIBE_STRUCT(SettingsFile, (), (salt, vector, password))

bool IsForm(std::string_view value, std::size_t length, bool digits) {
    if (value.size() != length) return false;
    for (char c : value) {
        bool ok = (c >= 'a' && c <= 'z') || (digits && c >= '0' && c <= '9');
        if (!ok) return false;
    }
    return true;
}

}  // namespace

CryptographySettings CryptographySettings::FromValues(std::string salt, std::string vector, std::string password) {
    if (!IsForm(salt, 16, true)) throw std::invalid_argument("Cryptography salt must be 16 lower-case letters or digits");
    if (!IsForm(vector, 16, true)) throw std::invalid_argument("Cryptography vector must be 16 lower-case letters or digits");
    if (!IsForm(password, 8, false)) throw std::invalid_argument("Cryptography password must be 8 lower-case letters");
    return CryptographySettings{std::move(salt), std::move(vector), std::move(password)};
}

CryptographySettings CryptographySettings::Parse(std::string_view json) {
    std::optional<SettingsFile> file;
    try {
        file = Json::JsonService().Deserialize<SettingsFile>(json);
    } catch (const Json::JsonError& e) {
        throw std::invalid_argument(std::string("Cryptography settings are not valid JSON: ") + e.what());
    }
    if (!file || !file->salt || !file->vector || !file->password)
        throw std::invalid_argument("Cryptography settings need salt, vector and password");
    return FromValues(*file->salt, *file->vector, *file->password);
}

CryptographySettings CryptographySettings::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot read the cryptography settings file " + path.string());
    std::stringstream text;
    text << in.rdbuf();
    try {
        return Parse(text.str());
    } catch (const std::invalid_argument& e) {
        throw std::runtime_error(std::string(e.what()) + " (" + path.string() + ")");
    }
}

}  // namespace Palquin::Core::Security
