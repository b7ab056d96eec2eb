#include "data/Dates.h"

#include "data/FixedText.h"

namespace tavrin {
namespace {

std::tm LocalParts(std::time_t t) {
    std::tm parts{};
    localtime_r(&t, &parts);
    return parts;
}

// Years beyond this cannot be held in a tm; such a text does not read.
constexpr long kLargestYear = 100000;

}  // namespace

std::time_t MakeLocalDate(int year, int month, int day) {
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_isdst = -1;
    return std::mktime(&parts);
}

int ParseDate(std::string_view text, std::time_t& out) {
    long month = 0;
    long day = 0;
    int separators = 0;
    std::size_t fieldStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9')
            continue;
        if (c != '/' && c != '-')
            return 0;
        long field = ParseLong(text.substr(fieldStart, i - fieldStart));
        ++separators;
        if (separators == 1) {
            month = field;
            if (month > 12)
                return 0;
        } else if (separators == 2) {
            day = field;
            if (day > 31)
                return 0;
        }
        fieldStart = i + 1;
    }
    if (separators != 2)
        return 0;
    long year = ParseLong(text.substr(fieldStart));
    if (year < 50) {
        year += 2000;
    } else if (year < 100) {
        year += 1900;
    }
    if (month == 0 || day == 0 || year > kLargestYear)
        return 0;
    out = MakeLocalDate(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
    return 1;
}

int DateYear(std::time_t t) {
    return LocalParts(t).tm_year + 1900;
}
int DateMonth(std::time_t t) {
    return LocalParts(t).tm_mon + 1;
}
int DateDay(std::time_t t) {
    return LocalParts(t).tm_mday;
}

std::string FormatListDate(std::time_t t) {
    return FormatC("%02d/%02d/%04d", DateMonth(t), DateDay(t), DateYear(t));
}

std::string FormatEntryDate(std::time_t t) {
    return FormatC("%d/%d/%d", DateMonth(t), DateDay(t), DateYear(t));
}

}  // namespace tavrin
