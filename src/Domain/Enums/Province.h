#pragma once

// The provinces of Iran with their display names; values 1 to 31, no member 0.

#include "Core/Attributes/DisplayNameAttribute.h"

#include <boost/describe/enum.hpp>

#include <cstdint>
#include <span>

namespace Palquin::Domain::Enums {

enum class Province : std::int32_t {
    Alborz = 1,
    Ardabil = 2,
    AzerbaijanEast = 3,
    AzerbaijanWest = 4,
    Bushehr = 5,
    ChaharMahaalAndBakhtiari = 6,
    Fars = 7,
    Gilan = 8,
    Golestan = 9,
    Hamadan = 10,
    Hormozgan = 11,
    Ilam = 12,
    Isfahan = 13,
    Kerman = 14,
    Kermanshah = 15,
    KhorasanNorth = 16,
    KhorasanRazavi = 17,
    KhorasanSouth = 18,
    Khuzestan = 19,
    KohgiluyehAndBoyerAhmad = 20,
    Kurdistan = 21,
    Lorestan = 22,
    Markazi = 23,
    Mazandaran = 24,
    Qazvin = 25,
    Qom = 26,
    Semnan = 27,
    SistanAndBaluchestan = 28,
    Tehran = 29,
    Yazd = 30,
    Zanjan = 31,
};
BOOST_DESCRIBE_ENUM(Province, Alborz, Ardabil, AzerbaijanEast, AzerbaijanWest, Bushehr, ChaharMahaalAndBakhtiari, Fars,
                    Gilan, Golestan, Hamadan, Hormozgan, Ilam, Isfahan, Kerman, Kermanshah, KhorasanNorth,
                    KhorasanRazavi, KhorasanSouth, Khuzestan, KohgiluyehAndBoyerAhmad, Kurdistan, Lorestan, Markazi,
                    Mazandaran, Qazvin, Qom, Semnan, SistanAndBaluchestan, Tehran, Yazd, Zanjan)

inline constexpr Core::Attributes::DisplayNameAttribute<Province> ProvinceDisplayNames[] = {
    {Province::Alborz, "البرز"},
    {Province::Ardabil, "اردبیل"},
    {Province::AzerbaijanEast, "آذربایجان شرقی"},
    {Province::AzerbaijanWest, "آذربایجان غربی"},
    {Province::Bushehr, "بوشهر"},
    {Province::ChaharMahaalAndBakhtiari, "چهارمحال و بختیاری"},
    {Province::Fars, "فارس"},
    {Province::Gilan, "گیلان"},
    {Province::Golestan, "گلستان"},
    {Province::Hamadan, "همدان"},
    {Province::Hormozgan, "هرمزگان"},
    {Province::Ilam, "ایلام"},
    {Province::Isfahan, "اصفهان"},
    {Province::Kerman, "کرمان"},
    {Province::Kermanshah, "کرمانشاه"},
    {Province::KhorasanNorth, "خراسان شمالی"},
    {Province::KhorasanRazavi, "خراسان رضوی"},
    {Province::KhorasanSouth, "خراسان جنوبی"},
    {Province::Khuzestan, "خوزستان"},
    {Province::KohgiluyehAndBoyerAhmad, "کهگیلویه و بویراحمد"},
    {Province::Kurdistan, "کردستان"},
    {Province::Lorestan, "لرستان"},
    {Province::Markazi, "مرکزی"},
    {Province::Mazandaran, "مازندران"},
    {Province::Qazvin, "قزوین"},
    {Province::Qom, "قم"},
    {Province::Semnan, "سمنان"},
    {Province::SistanAndBaluchestan, "سیستان و بلوچستان"},
    {Province::Tehran, "تهران"},
    {Province::Yazd, "یزد"},
    {Province::Zanjan, "زنجان"},
};
constexpr std::span<const Core::Attributes::DisplayNameAttribute<Province>> DisplayNames(Province) {
    return ProvinceDisplayNames;
}

}  // namespace Palquin::Domain::Enums
