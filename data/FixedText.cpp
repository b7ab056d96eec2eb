/*
 * Compares, parses and formats text with the same result whatever locale the process runs in.
 * Comparisons fold ASCII letters byte by byte. The parsers skip blanks and take one sign
 * themselves, then read digits up to the first character that does not fit. Formatting tries
 * std::to_chars first and leaves the rest to FormatC, which switches the calling thread to one
 * shared C locale and puts the previous one back before it returns.
 */
#include "data/FixedText.h"

#include <locale.h>
#include <cerrno>
#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace tavrin {
namespace {

unsigned char Lower(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view SkipBlanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    return text.substr(i);
}

locale_t CLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return c;
}

}  // namespace

int CompareNoCase(std::string_view a, std::string_view b) {
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Going through unsigned char makes bytes above 127 sort after the ASCII letters instead
        // of turning negative. Folding to lower case also puts '_' (95) before 'b' (98); folding
        // to upper would put it after 'B' (66).
        int ca = Lower(static_cast<unsigned char>(a[i]));
        int cb = Lower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca - cb;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (prefix.size() > text.size())
        return false;
    return CompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

long ParseLong(std::string_view text) {
    text = SkipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        // With a 64-bit long, 922337203685477580 still takes a 7 but not an 8. After a minus sign
        // that 8 saturates to LONG_MIN, which is then the exact value.
        int digit = c - '0';
        // Saturate rather than overflow: the C library leaves that undefined.
        if (value > (LONG_MAX - digit) / 10)
            return negative ? LONG_MIN : LONG_MAX;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

double ParseDouble(std::string_view text) {
    text = SkipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    // from_chars takes a minus sign of its own; after the sign atof takes none.
    if (!text.empty() && text[0] == '-')
        return 0.0;
    double value = 0.0;
    auto result =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone then; strtod would give HUGE_VAL or 0.
        std::string copy(text);
        // strtod_l needs a terminated string, which a view does not promise. The sign is already
        // off and is put back at the return.
        value = strtod_l(copy.c_str(), nullptr, CLocale());
    } else if (result.ec != std::errc()) {
        return 0.0;  // no number: plain 0, never -0 (which prints as "-0.00")
    }
    return negative ? -value : value;
}

void AppendFixed(std::string& out, double value, int decimals) {
    // Beyond this, and for NaN and infinities, printf itself is the reference.
    constexpr double kFastLimit = 1e15;
    char buffer[64];
    if (decimals >= 0 && decimals <= 9 && std::fabs(value) < kFastLimit) {
        const double whole = std::trunc(value);
        // Minus zero is kept out because the cast to long long would lose its sign, while printf
        // writes "-0.00".
        if (whole == value && !(value == 0 && std::signbit(value))) {
            // A whole number (most quantities and prices): its digits and zeros.
            auto [end, ec] = std::to_chars(buffer, buffer + 32, static_cast<long long>(whole));
            if (ec == std::errc()) {
                // Below the limit there are at most 15 digits and a sign, so the point and nine
                // zeros bring it to 26 characters at most. -12 with 2 decimals gives "-12.00".
                if (decimals > 0) {
                    *end++ = '.';
                    for (int i = 0; i < decimals; ++i)
                        *end++ = '0';
                }
                out.append(buffer, end);
                return;
            }
        }
        // to_chars rounds the exact binary value as printf does.
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                       std::chars_format::fixed, decimals);
        if (ec == std::errc()) {
            out.append(buffer, end);
            return;
        }
    }
    out += FormatC("%.*f", decimals, value);
}

std::string FormatC(const char* format, ...) {
    locale_t previous = uselocale(CLocale());
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf uses up args, so the second pass for a long text needs a copy of its
    // own.
    va_copy(again, args);
    char small[256];
    int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string out;
    if (n >= 0 && static_cast<std::size_t>(n) < sizeof small) {
        out.assign(small, n);
    } else if (n >= 0) {
        // The extra byte holds the terminator vsnprintf writes and is cut off again below. A text
        // of 255 characters still fits the small buffer; one of 256 comes here.
        out.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(out.data(), out.size(), format, again);
        out.resize(n);
    }
    va_end(again);
    uselocale(previous);
    return out;
}

}  // namespace tavrin
