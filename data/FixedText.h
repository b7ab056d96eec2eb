// Reading and writing the fixed-width text fields of the records, and the
// text comparisons the tables use.
//
// A field is read only up to its capacity (width less one), so a field from a
// file that lacks its terminator never runs into the next one. Writing cuts to
// the capacity and zero-terminates, leaving the bytes after the terminator as
// they were (as strcpy does); a record built new is zero-filled first.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace tavrin {

// The text of a field of `width` bytes: at most width - 1 characters.
inline std::string_view FieldText(const char* field, std::size_t width) {
    return std::string_view(field, strnlen(field, width - 1));
}
template <std::size_t N>
std::string_view FieldText(const char (&field)[N]) {
    return FieldText(field, N);
}

// Writes `text` into a field of `width` bytes, cut to width - 1 characters.
inline void SetField(char* field, std::size_t width, std::string_view text) {
    std::size_t n = text.size() < width - 1 ? text.size() : width - 1;
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}
template <std::size_t N>
void SetField(char (&field)[N], std::string_view text) {
    SetField(field, N, text);
}

// A record with every byte zero: the start of every record built new.
template <typename Record>
Record ZeroRecord() {
    Record r;
    std::memset(&r, 0, sizeof r);
    return r;
}

// _stricmp meaning: bytes as unsigned, ASCII letters folded to lower case;
// a text that is a prefix of another compares less. Negative, 0 or positive.
int CompareNoCase(std::string_view a, std::string_view b);
// _strnicmp meaning over `prefix`'s length: 1 when `text` begins with `prefix`
// in any mix of case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
inline bool EqualNoCase(std::string_view a, std::string_view b) {
    return CompareNoCase(a, b) == 0;
}

// atol / atof / atoi meaning in the C locale whatever the process locale:
// leading blanks, an optional sign, the longest number that reads; 0 when none.
long ParseLong(std::string_view text);
double ParseDouble(std::string_view text);
// printf-style formatting in the C locale.
std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Appends the bytes of printf's "%.*f" with `decimals` (0 to 9) in the C
// locale. Lists format millions of figures: this takes the shortest road to
// the same bytes.
void AppendFixed(std::string& out, double value, int decimals);

}  // namespace tavrin
