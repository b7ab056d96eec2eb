/*
 * Checks text by moving one index over blanks, sign, digits and blanks again, and accepts it only
 * if the index reaches the end. The integer and decimal readers each do their own scan; the two
 * yes-or-no functions call them and drop the value. Either reader can store a value and still
 * return false, so the result must be checked before the value is used.
 */
#include "data/NumberText.h"

#include <cctype>
#include <climits>
#include <cmath>

#include "data/FixedText.h"

namespace tavrin {

bool ReadStrictInt(std::string_view text, long long& value) {
    std::size_t i = 0;
    auto blank = [&](std::size_t k) {
        return std::isspace(static_cast<unsigned char>(text[k])) != 0;
    };
    while (i < text.size() && blank(i)) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::size_t digits = 0;
    long long v = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        v = v * 10 + (text[i] - '0');
        // One past INT_MAX gets through because the sign is applied later: "-2147483648" is
        // INT_MIN and accepted, while "2147483648" fails the final range check. Leaving here also
        // keeps `v` from overflowing on a long run of digits.
        if (v > static_cast<long long>(INT_MAX) + 1) {
            return false;
        }
        ++i;
        ++digits;
    }
    while (i < text.size() && blank(i)) {
        ++i;
    }
    if (digits == 0 || i != text.size()) {
        return false;
    }
    value = negative ? -v : v;
    return value >= INT_MIN && value <= INT_MAX;
}

bool ReadsAsNumber(std::string_view text) {
    double value = 0;
    return ReadNumber(text, value);
}

bool ReadNumber(std::string_view text, double& value) {
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    while (i < text.size() && blank(text[i])) {
        ++i;
    }
    if (i == text.size()) {
        value = 0;
        return true;
    }
    const std::size_t start = i;
    if (text[i] == '+' || text[i] == '-') {
        ++i;
    }
    std::size_t digits = 0;
    while (i < text.size() && digit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && digit(text[i])) {
            ++i;
            ++digits;
        }
    }
    // Digits on both sides of the point count together, so "5." and ".5" pass but "." and "+" do
    // not.
    if (digits == 0) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        std::size_t exponentDigits = 0;
        while (i < text.size() && digit(text[i])) {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0) {
            return false;
        }
    }
    const std::size_t end = i;
    while (i < text.size() && blank(text[i])) {
        ++i;
    }
    if (i != text.size())
        return false;
    // Only the checked span, sign included and blanks left out, is converted.
    value = ParseDouble(text.substr(start, end - start));
    return std::isfinite(value);
}

bool ReadsAsInteger(std::string_view text) {
    long long value = 0;
    // Blank text is tested first because ReadStrictInt refuses text without digits.
    return text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos ||
           ReadStrictInt(text, value);
}

}  // namespace tavrin
