#include "data/Dates.h"

#include <algorithm>
#include <cstring>
#include <new>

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
    // mktime starts from the offset of the time it gave last, and for a
    // midnight that a clock change skips or repeats that start decides the
    // answer: the same date would read differently after different dates.
    // Noon of the same day first makes the start the day's own.
    std::tm noon{};
    noon.tm_year = year - 1900;
    noon.tm_mon = month - 1;
    noon.tm_mday = day;
    noon.tm_hour = 12;
    noon.tm_isdst = -1;
    std::mktime(&noon);
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_isdst = -1;
    return std::mktime(&parts);
}

std::optional<DateFields> ReadDateFields(std::string_view text) {
    // Each field is read as atol reads its digits. A value beyond every
    // limit below is as good as any larger one, so it stops growing there
    // instead of overflowing.
    constexpr long kBeyondLimits = kLargestYear + 1;
    long field = 0;
    long month = 0;
    long day = 0;
    int separators = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            field = std::min(field * 10 + (c - '0'), kBeyondLimits);
            continue;
        }
        if (c != '/' && c != '-')
            return std::nullopt;
        ++separators;
        if (separators == 1) {
            month = field;
            if (month > 12)
                return std::nullopt;
        } else if (separators == 2) {
            day = field;
            if (day > 31)
                return std::nullopt;
        }
        field = 0;
    }
    if (separators != 2)
        return std::nullopt;
    long year = field;
    if (year < 50) {
        year += 2000;
    } else if (year < 100) {
        year += 1900;
    }
    if (month == 0 || day == 0 || year > kLargestYear)
        return std::nullopt;
    return DateFields{static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

DoneResult ParseDate(std::string_view text, std::time_t& out) {
    std::optional<DateFields> fields = ReadDateFields(text);
    if (!fields)
        return kNotDone;
    out = MakeLocalDate(fields->year, fields->month, fields->day);
    return kDone;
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

std::int64_t DateDayCount(const DateFields& f) {
    const std::int64_t y = f.year - (f.month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t monthFromMarch = (f.month + 9) % 12;
    const std::int64_t firstOfMonth = (153 * monthFromMarch + 2) / 5;
    return era * 146097 + yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + firstOfMonth +
           (f.day - 1);
}

namespace {

// The year of a date text as ReadDateFields would take it (its digits after
// the last separator, with the two-digit rule), read from its end only; for
// a text that does not read it may be anything.
long TrailingYear(std::string_view text) {
    constexpr long kBeyondLimits = kLargestYear + 1;
    long year = 0;
    long scale = 1;
    for (std::size_t i = text.size(); i > 0 && text[i - 1] >= '0' && text[i - 1] <= '9'; --i) {
        if (scale > kBeyondLimits) {
            if (text[i - 1] != '0')
                return kBeyondLimits;
            continue;
        }
        year = std::min(year + (text[i - 1] - '0') * scale, kBeyondLimits);
        scale *= 10;
    }
    return year < 50 ? year + 2000 : year < 100 ? year + 1900 : year;
}

}  // namespace

void EarliestDateFinder::Offer(std::string_view text) {
    // Every day a text can name lies in its own year (a day past its month's
    // end rolls into the next month, and December has 31), so a text of a
    // later year than the earliest so far need not be read whole.
    if (earliest_ && TrailingYear(text) > earliest_->year)
        return;
    const std::optional<DateFields> fields = ReadDateFields(text);
    if (!fields)
        return;
    const std::int64_t day = DateDayCount(*fields);
    if (!earliest_ || day < earliestDay_) {
        earliest_ = fields;
        earliestDay_ = day;
    }
}

std::optional<std::time_t> EarliestDateFinder::Earliest() const {
    if (!earliest_)
        return std::nullopt;
    return MakeLocalDate(earliest_->year, earliest_->month, earliest_->day);
}

std::string FormatListDate(std::time_t t) {
    return FormatC("%02d/%02d/%04d", DateMonth(t), DateDay(t), DateYear(t));
}

std::string FormatEntryDate(std::time_t t) {
    return FormatC("%d/%d/%d", DateMonth(t), DateDay(t), DateYear(t));
}

namespace {

constexpr int kFirstCommonYear = 1900;
constexpr int kCommonYears = 256;
constexpr std::size_t kDaysPerYear = 12 * 31;

}  // namespace

DateReader::DateReader() = default;
DateReader::~DateReader() = default;

DateReader::Day* DateReader::Slot(const DateFields& f) {
    try {
        const auto dayOfYear = static_cast<std::size_t>((f.month - 1) * 31 + (f.day - 1));
        if (f.year >= kFirstCommonYear && f.year < kFirstCommonYear + kCommonYears) {
            if (common_.empty())
                common_.resize(kCommonYears * kDaysPerYear);
            return &common_[static_cast<std::size_t>(f.year - kFirstCommonYear) * kDaysPerYear +
                            dayOfYear];
        }
        const std::uint64_t key = (static_cast<std::uint64_t>(f.year) << 16) | dayOfYear;
        return &rare_[key];
    } catch (const std::bad_alloc&) {
        spare_.known = false;
        return &spare_;
    }
}

const DateReader::Day* DateReader::Read(std::string_view text) {
    std::optional<DateFields> fields = ReadDateFields(text);
    if (!fields)
        return nullptr;
    Day* day = Slot(*fields);
    if (!day->known) {
        day->time = MakeLocalDate(fields->year, fields->month, fields->day);
        // Once per day, so the plain formatter costs nothing.
        const std::string shown = FormatListDate(day->time);
        const std::size_t n = std::min(shown.size(), sizeof day->listText - 1);
        std::memcpy(day->listText, shown.data(), n);
        day->listText[n] = '\0';
        day->listLength = static_cast<std::uint8_t>(n);
        day->known = true;
        day->number = kNoNumber;
        if (day != &spare_) {
            try {
                times_.push_back(day->time);
                day->number = static_cast<std::uint32_t>(times_.size() - 1);
            } catch (const std::bad_alloc&) {
                // Stays without a number.
            }
        }
    }
    return day;
}

}  // namespace tavrin
