// Whether a text typed into a number field reads as a number, by the rule
// every form and the tool's own arguments and imports share.
#pragma once

#include <string_view>

namespace tavrin {

// A whole integer: blanks, an optional sign, digits, blanks, and in the range
// of an int.
[[nodiscard]] bool ReadStrictInt(std::string_view text, long long& value);
// A decimal number as the C library reads one in the C locale, with nothing
// after it but blanks: digits with an optional point and exponent. Empty (or
// blank) text counts as 0. Hexadecimal, "inf" and "nan" are no numbers a
// user means, and a number too large for a double is refused too.
[[nodiscard]] bool ReadsAsNumber(std::string_view text);
// The same check, giving the number read (0 for blank text): one parse where
// a caller needs the value too.
[[nodiscard]] bool ReadNumber(std::string_view text, double& value);
// The same for a whole number (blank text counts as 0).
[[nodiscard]] bool ReadsAsInteger(std::string_view text);

}  // namespace tavrin
