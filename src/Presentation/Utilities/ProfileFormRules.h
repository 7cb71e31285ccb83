#pragma once

// The rules both profile forms share (the group account form and the
// settings' account form): the order of the province drop-down, the birth date
// text the server stores, and the check of a national identification number.
//
//   GetProvinceByIndex(8) == Province::Tehran;  GetIndexOfProvince(Province::Tehran) == 8
//   BirthdateText(1370, /*monthIndex=*/2, 9) == "1370/03/09"
//
// Pure functions; out-of-range input reads as none, never throws.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Domain/Enums/Province.h"

namespace Palquin::Presentation::Utilities {

// The province drop-downs' options 1 to 31: the provinces in Persian alphabetical
// order of their names. 0 and anything outside 1 to 31 read as none.
std::optional<Domain::Enums::Province> GetProvinceByIndex(int index);
// 0 (none) for no province or one outside the table.
int GetIndexOfProvince(std::optional<Domain::Enums::Province> province);
// The drop-down's option texts: `placeholder`, then the 31 names in index order.
std::vector<std::string> ProvinceOptions(const std::string& placeholder);

// "year/MM/DD": month = monthIndex + 1, month and day with at least two digits.
std::string BirthdateText(int year, int monthIndex, int day);
struct Birthdate {
    int year = 0;
    int month = 0;  // 1 to 12 as stored; the form's month index is month - 1
    int day = 0;
};
// A stored "year/month/day" of three whole numbers; none for anything else.
std::optional<Birthdate> ParseBirthdate(std::string_view text);

// True for a non-empty text of ASCII digits only.
bool IsAllDigits(std::string_view text);
// Ten digits whose last is the check digit of the nine before it (mod 11: a
// remainder under 2 is the digit itself, else 11 minus it). Logs the outcome.
bool IsValidNationalCode(std::string_view text);

}  // namespace Palquin::Presentation::Utilities
