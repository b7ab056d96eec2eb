#include "forms/DateTexts.h"

namespace tavrin {

// The typed text is quoted unchanged, so an empty one shows as "".
std::string NotADateText(std::string_view typed) {
    return "\"" + std::string(typed) +
           "\" is not a date. Enter the date as month/day/year, for example 01/31/1996.";
}

}  // namespace tavrin
