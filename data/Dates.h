// Reading the date texts that users type, and taking dates apart.
//
// A date is a std::time_t at 00:00:00 local time of its day (daylight saving
// decided by the system). Texts are month/day/year, with "/" or "-".
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/OperationResults.h"

namespace tavrin {

// 1 and `out` set when `text` reads as a date; 0 and `out` untouched otherwise.
// Two-digit years: below 50 is 20xx, 50 to 99 is 19xx. A day past the end of
// its month rolls into the next month.
[[nodiscard]] DoneResult ParseDate(std::string_view text, std::time_t& out);

// The day a date text names, before it is made a time: the year with the
// two-digit rule applied, the month 1 to 12 and the day 1 to 31 as typed
// (a day past its month's end rolls over only in MakeLocalDate).
struct DateFields {
    int year = 0;
    int month = 0;
    int day = 0;
};
// The fields ParseDate reads, or std::nullopt when it refuses the text.
std::optional<DateFields> ReadDateFields(std::string_view text);

// The local calendar parts of a time.
int DateYear(std::time_t t);
int DateMonth(std::time_t t);  // 1 to 12
int DateDay(std::time_t t);    // 1 to 31

// 00:00:00 local time of the given day (normalised like mktime).
std::time_t MakeLocalDate(int year, int month, int day);

// Days from a fixed origin to the day `fields` name, a day past its month's
// end counted into the next month as MakeLocalDate rolls it. Local midnights
// keep the order of their day counts, so two dates compare by these alone.
std::int64_t DateDayCount(const DateFields& fields);

// The earliest of many date texts, found without a table of days: each text
// that reads is placed by its day count (a day past its month's end counted
// into the next month, as MakeLocalDate rolls it), and local midnights keep
// the order of their days, so only the earliest is made a time.
class EarliestDateFinder {
public:
    void Offer(std::string_view text);
    // The time of the earliest text that read, or std::nullopt when none did.
    std::optional<std::time_t> Earliest() const;

private:
    std::optional<DateFields> earliest_;
    std::int64_t earliestDay_ = 0;
};

// "%02d/%02d/%04d" (month, day, year): how lists show a date.
std::string FormatListDate(std::time_t t);
// "%d/%d/%d" (month, day, year): how forms offer a date.
std::string FormatEntryDate(std::time_t t);

// Reads the date texts of many activities with one mktime and one localtime
// per distinct day instead of one per text: a listing of a million rows has a
// few thousand days. Each day gives what ParseDate and FormatListDate give.
// Keep one for one operation only: a day read is not read again when the
// time zone changes. Never throws (without memory it reads each text anew).
class DateReader {
public:
    struct Day {
        std::time_t time = 0;
        char listText[16] = {};  // FormatListDate(time), zero-terminated
        std::uint8_t listLength = 0;
        bool known = false;
        // Days are numbered 0, 1, 2... as they are first read (kNoNumber
        // when memory ran out), so that sorts can count instead of compare.
        std::uint32_t number = 0;
    };
    static constexpr std::uint32_t kNoNumber = UINT32_MAX;

    DateReader();
    ~DateReader();
    DateReader(const DateReader&) = delete;
    DateReader& operator=(const DateReader&) = delete;

    // The day `text` names, or nullptr when it does not read. Valid until the
    // next call.
    const Day* Read(std::string_view text);
    // The time of each numbered day, by number.
    const std::vector<std::time_t>& TimesByNumber() const { return times_; }

private:
    Day* Slot(const DateFields& fields);

    // Days of the years most dates fall in, by position; others by key.
    std::vector<Day> common_;
    std::unordered_map<std::uint64_t, Day> rare_;
    Day spare_;  // when neither has room
    std::vector<std::time_t> times_;
};

}  // namespace tavrin
