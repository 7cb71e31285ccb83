#include "Presentation/Utilities/ProfileFormRules.h"

#include <array>
#include <charconv>

#include <fmt/format.h>

#include "Core/Attributes/DisplayNameAttribute.h"
#include "Core/Logs/LoggerWrapper.h"

namespace Palquin::Presentation::Utilities {

using Domain::Enums::Province;

namespace {

constexpr std::array<Province, 31> kProvinceOrder{
    Province::AzerbaijanEast, Province::AzerbaijanWest, Province::Ardabil, Province::Isfahan, Province::Alborz,
    Province::Ilam, Province::Bushehr, Province::Tehran, Province::ChaharMahaalAndBakhtiari, Province::KhorasanSouth,
    Province::KhorasanRazavi, Province::KhorasanNorth, Province::Khuzestan, Province::Zanjan, Province::Semnan,
    Province::SistanAndBaluchestan, Province::Fars, Province::Qazvin, Province::Qom, Province::Kurdistan,
    Province::Kerman, Province::Kermanshah, Province::KohgiluyehAndBoyerAhmad, Province::Golestan, Province::Gilan,
    Province::Lorestan, Province::Mazandaran, Province::Markazi, Province::Hormozgan, Province::Hamadan,
    Province::Yazd};

std::optional<int> WholeNumber(std::string_view text) {
    int value = 0;
    const auto* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end) return std::nullopt;
    return value;
}

}  // namespace

std::optional<Province> GetProvinceByIndex(int index) {
    if (index < 1 || index > static_cast<int>(kProvinceOrder.size())) return std::nullopt;
    return kProvinceOrder[static_cast<std::size_t>(index - 1)];
}

int GetIndexOfProvince(std::optional<Province> province) {
    if (!province) return 0;
    for (std::size_t i = 0; i < kProvinceOrder.size(); ++i)
        if (kProvinceOrder[i] == *province) return static_cast<int>(i) + 1;
    return 0;
}

std::vector<std::string> ProvinceOptions(const std::string& placeholder) {
    std::vector<std::string> out{placeholder};
    for (const auto p : kProvinceOrder) out.emplace_back(Core::Attributes::GetDisplayName(p).value_or(""));
    return out;
}

std::string BirthdateText(int year, int monthIndex, int day) { return fmt::format("{0}/{1:02}/{2:02}", year, monthIndex + 1, day); }

std::optional<Birthdate> ParseBirthdate(std::string_view text) {
    std::array<std::string_view, 3> parts;
    std::size_t count = 0;
    while (true) {
        const auto slash = text.find('/');
        if (count == parts.size()) return std::nullopt;
        parts[count++] = text.substr(0, slash);
        if (slash == std::string_view::npos) break;
        text.remove_prefix(slash + 1);
    }
    if (count != parts.size()) return std::nullopt;
    const auto y = WholeNumber(parts[0]), m = WholeNumber(parts[1]), d = WholeNumber(parts[2]);
    if (!y || !m || !d) return std::nullopt;
    return Birthdate{*y, *m, *d};
}

bool IsAllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

bool IsValidNationalCode(std::string_view text) {
    static const Core::Logs::LoggerWrapper log("AccountSettingUI", false);
    if (text.size() != 10 || !IsAllDigits(text)) {
        log.w("Invalid format. The National ID should be a 10-digit number.");
        return false;
    }
    int sum = 0;
    for (int i = 0; i < 9; ++i) sum += (text[static_cast<std::size_t>(i)] - '0') * (10 - i);
    const int r = sum % 11;
    const int check = text[9] - '0';
    const bool valid = r < 2 ? check == r : check == 11 - r;
    log.i(valid ? "Valid National ID" : "Invalid National ID");
    return valid;
}

}  // namespace Palquin::Presentation::Utilities
