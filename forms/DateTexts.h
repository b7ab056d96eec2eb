// The refusal of a typed date that does not read, shared by the forms and
// commands that take one.
#pragma once

#include <string>
#include <string_view>

namespace tavrin {

// "\"TEXT\" is not a date. Enter the date as month/day/year, for example
// 01/31/1996."
std::string NotADateText(std::string_view typed);

}  // namespace tavrin
