// Reading the date texts that users type, and taking dates apart.
//
// A date is a std::time_t at 00:00:00 local time of its day (daylight saving
// decided by the system). Texts are month/day/year, with "/" or "-".
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace tavrin {

// 1 and `out` set when `text` reads as a date; 0 and `out` untouched otherwise.
// Two-digit years: below 50 is 20xx, 50 to 99 is 19xx. A day past the end of
// its month rolls into the next month.
int ParseDate(std::string_view text, std::time_t& out);

// The local calendar parts of a time.
int DateYear(std::time_t t);
int DateMonth(std::time_t t);  // 1 to 12
int DateDay(std::time_t t);    // 1 to 31

// 00:00:00 local time of the given day (normalised like mktime).
std::time_t MakeLocalDate(int year, int month, int day);

// "%02d/%02d/%04d" (month, day, year): how lists show a date.
std::string FormatListDate(std::time_t t);
// "%d/%d/%d" (month, day, year): how forms offer a date.
std::string FormatEntryDate(std::time_t t);

}  // namespace tavrin
