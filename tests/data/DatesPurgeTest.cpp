/*
 * Checks how dates typed as text become local times, and how the inventory uses them to purge old
 * activities and to find the earliest one. ParseDate is held against a table of cases and against
 * LiteralFields, a plain second writing of its rules. DateReader and EarliestDateFinder, which
 * avoid making a time for every text, are then compared with ParseDate over fixed edge cases or
 * seeded random texts. The table tests drive CInventoryData in the fixture's folder, some with the
 * clock pinned. Time zone and clock are shared by the whole process, so ZoneScope and TearDown put
 * them back.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "data/Clock.h"
#include "data/Dates.h"
#include "data/FixedText.h"
#include "data/InventoryData.h"
#include "tests/data/DataFixtures.h"

namespace tavrin::testing {
namespace {

class DatesPurgeTest : public DataDirTest {
protected:
    void TearDown() override {
        Clock::SetNowForTesting(std::nullopt);
        DataDirTest::TearDown();
    }
};

TEST(ParseDateTest, ReadsMonthDayYear) {
    // Fields left out default to 0 and matter only for accepted texts. Years below 50 belong to
    // the 2000s and 50 to 99 to the 1900s, so an empty year counts as 0 and gives 2000. A day up
    // to 31 is accepted in any month and rolls over: February 1997 has 28 days, so 2/30 is March
    // 2nd.
    struct Case {
        const char* text;
        int result;
        int year = 0, month = 0, day = 0;
    } cases[] = {
        {"12/25/1997", 1, 1997, 12, 25},
        {"12-25-97", 1, 1997, 12, 25},
        {"12/25/", 1, 2000, 12, 25},
        {"3/7/3", 1, 2003, 3, 7},
        {"1/1/49", 1, 2049, 1, 1},
        {"1/1/50", 1, 1950, 1, 1},
        {"2/30/1997", 1, 1997, 3, 2},
        {"12/31/1995", 1, 1995, 12, 31},
        {"0/5/1997", 0},
        {"13/1/1997", 0},
        {"25/12/1997", 0},
        {"12/25", 0},
        {"12/ 25/1997", 0},
        {"1/32/1997", 0},
        {"1/0/1997", 0},
        {"1/1/1/1997", 0},
        {"", 0},
        {"a/b/c", 0},
    };
    for (const Case& c : cases) {
        // A marker value: a refused text must leave the caller's time as it was, which is checked
        // below.
        std::time_t t = 12345;
        ASSERT_EQ(CInventoryData::ParseDate(c.text, t), c.result) << c.text;
        if (c.result == 0) {
            EXPECT_EQ(t, 12345) << c.text;
            continue;
        }
        EXPECT_EQ(t, MakeLocalDate(c.year, c.month, c.day)) << c.text;
        EXPECT_EQ(DateYear(t), c.year) << c.text;
        EXPECT_EQ(DateMonth(t), c.month) << c.text;
        EXPECT_EQ(DateDay(t), c.day) << c.text;
    }
}

// The time zone of one test; the program's is put back after it.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        // The value is copied because the pointer from getenv may no longer be good after setenv.
        // When TZ was not set at all, previous_ stays empty and the destructor unsets it, which is
        // not the same as setting it to an empty string.
        if (const char* old = std::getenv("TZ"))
            previous_ = old;
        setenv("TZ", zone, 1);
        // tzset makes the C library take up the new TZ now; not every local time function is bound
        // to look at the variable again by itself.
        tzset();
    }
    ~ZoneScope() {
        if (previous_)
            setenv("TZ", previous_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> previous_;
};

// The reading rules word for word: atol of each field at its separator.
std::optional<DateFields> LiteralFields(const std::string& text) {
    long month = 0, day = 0;
    int separators = 0;
    std::size_t start = 0;
    // Each separator closes the field before it, and what follows the last one is the year. For
    // "12-25-97" the first '-' yields month 12, the second day 25, and the rest, "97", becomes
    // 1997.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(text[i])))
            continue;
        if (text[i] != '/' && text[i] != '-')
            return std::nullopt;
        const long field = ParseLong(text.substr(start, i - start));
        // The assignment inside the condition stores the month as it tests it. A third separator
        // passes both tests here and is refused by the count after the loop.
        if (++separators == 1 && (month = field) > 12)
            return std::nullopt;
        if (separators == 2 && (day = field) > 31)
            return std::nullopt;
        start = i + 1;
    }
    long year = ParseLong(text.substr(start));
    // 49 becomes 2049, 50 becomes 1950, and 100 or more is taken as written.
    year += year < 50 ? 2000 : year < 100 ? 1900 : 0;
    // Zero month or day covers empty fields as well as a typed 0. The bound on the year also keeps
    // the cast to int below in range; 100000 itself is still accepted.
    if (separators != 2 || month == 0 || day == 0 || year > 100000)
        return std::nullopt;
    return DateFields{static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

// What ParseDate and FormatListDate give for a text, as one string; ParseDate
// must read the fields the rules name.
std::string Reference(const std::string& text) {
    std::time_t t = 0;
    const std::optional<DateFields> literal = LiteralFields(text);
    if (!ParseDate(text, t)) {
        EXPECT_FALSE(literal) << text;
        return "refused";
    }
    // Testing literal first keeps a text that only ParseDate accepts from dereferencing an empty
    // optional; it fails the check instead.
    EXPECT_TRUE(literal && t == MakeLocalDate(literal->year, literal->month, literal->day)) << text;
    return std::to_string(t) + " " + FormatListDate(t);
}

// Gives the reader's answer in the same form as Reference, so that one string comparison covers
// refusal, time and list text. The text is built from its stated length and does not rely on a
// closing null.
std::string ByReader(DateReader& reader, const std::string& text) {
    const DateReader::Day* day = reader.Read(text);
    if (day == nullptr)
        return "refused";
    return std::to_string(day->time) + " " + std::string(day->listText, day->listLength);
}

// The reader takes each day's time from one mktime and reuses it: it must
// agree with ParseDate on every text, in zones with daylight saving too
// (Sao Paulo's clocks skipped midnight).
TEST(DateReaderTest, GivesWhatParseDateGives) {
    const std::vector<std::string> edges = {
        "12/25/1997",  "12-25-97",   "12/25/",     "3/7/3",
        "1/1/49",      "1/1/50",     "2/30/1997",  "2/29/1996",
        "2/29/1997",   "12/31/1995", "1/31/1997",  "0/5/1997",
        "13/1/1997",   "12/32/1997", "1/0/1997",   "12/25",
        "12/ 25/1997", "1/1/1/1997", "",           "/",
        "//",          "1//1997",    "/1/1997",    "a/b/c",
        "007/008/09",  "1/1/100000", "1/1/100001", "1/1/99999",
        "1/1/1899",    "1/1/2156",   "10/15/1989", "10/16/1994",
        "2/15/2009",   "11/4/2018",  "3/31/1996",  "99999999999999999999/1/1",
        "1/31/99",     "4/31/2000",  "6/31/2004",  "9/31/12",
        "1/1/0",       "1/1/2000x",
    };
    std::vector<std::string> texts = edges;
    // The fixed seed makes a failing text come back on the next run of the same build.
    std::mt19937 random(14);
    // Digits fill 20 of the 26 places and separators four, so random strings often come near to a
    // date. The size less one, used below, leaves out the closing null.
    const char kAlphabet[] = "0123456789//--0123456789 x";
    for (int i = 0; i < 1000000; ++i) {
        std::string text;
        if (i % 2 == 0) {
            // Mostly well formed: the fields in and just beyond their ranges.
            text = std::to_string(random() % 14) + (random() % 4 ? "/" : "-") +
                   std::to_string(random() % 33) + (random() % 4 ? "/" : "-") +
                   std::to_string(random() % 3 == 0 ? random() % 100 : 1890 + random() % 280);
        } else {
            const std::size_t length = random() % 12;
            for (std::size_t k = 0; k < length; ++k)
                text += kAlphabet[random() % (sizeof kAlphabet - 1)];
        }
        texts.push_back(std::move(text));
    }
    for (const char* zone : {"UTC", "America/Sao_Paulo", "Europe/Berlin"}) {
        ZoneScope scope(zone);
        // One reader goes through all the texts, so that days it has kept are asked for again.
        // Each zone needs a new one, because a kept time is right only in the zone it was made in.
        DateReader reader;
        for (const std::string& text : texts)
            ASSERT_EQ(ByReader(reader, text), Reference(text)) << zone << ": \"" << text << '"';
    }
}

TEST_F(DatesPurgeTest, PurgeKeepsTheCutoffDayAndUnreadableDates) {
    CInventoryData table(dir_);
    EXPECT_EQ(table.AddItem(Item("Bolt", "1", 10)), 0);
    // The quantities 1 to 8 differ so that they can tell which activities are left after each
    // purge.
    EXPECT_EQ(table.AddOrdered(Ordered(1), 0, "12/31/1995", 1), 1);
    EXPECT_EQ(table.AddOrdered(Ordered(2), 0, "1/1/1996", 1), 1);
    EXPECT_EQ(table.AddOrdered(Ordered(3), 0, "someday", 1), 1);
    EXPECT_EQ(table.AddOrdered(Ordered(4), 0, "6/1/1990", 1), 1);

    EXPECT_FALSE(table.PurgeActivities("01/01/96x"));  // refused: nothing removed
    EXPECT_EQ(table.ActivitiesOf(0).size(), 4u);

    ASSERT_TRUE(table.PurgeActivities("01/01/1996"));
    ASSERT_EQ(table.ActivitiesOf(0).size(), 2u);
    EXPECT_EQ(table.ActivitiesOf(0).At(0).ordered.quantity, 2);
    EXPECT_EQ(table.ActivitiesOf(0).At(1).ordered.quantity, 3);
    // 10 is 1 + 2 + 3 + 4, although only the orders of 2 and 3 remain.
    EXPECT_EQ(table.GetAllItems()[0].quantityOrdered, 10);  // not recomputed by the purge
    // Days past their month's end count as the days they roll into.
    ASSERT_EQ(table.AddOrdered(Ordered(5), 0, "2/28/1997", 1), 1);
    ASSERT_EQ(table.AddOrdered(Ordered(6), 0, "2/29/1997", 1), 1);  // March 1st, the cutoff day
    ASSERT_EQ(table.AddOrdered(Ordered(7), 0, "1/31/1997", 1), 1);
    ASSERT_EQ(table.AddOrdered(Ordered(8), 0, "2/31/1997", 1), 1);  // March 3rd
    // The 1996 order goes now, with 2/28 and 1/31. "someday" stays again because it cannot be
    // read, and 2/29 and 2/31 stay because they roll to the cutoff day or past it.
    ASSERT_TRUE(table.PurgeActivities("3/1/97"));
    ASSERT_EQ(table.ActivitiesOf(0).size(), 3u);
    EXPECT_EQ(table.ActivitiesOf(0).At(0).ordered.quantity, 3);
    EXPECT_EQ(table.ActivitiesOf(0).At(1).ordered.quantity, 6);
    EXPECT_EQ(table.ActivitiesOf(0).At(2).ordered.quantity, 8);
}

TEST_F(DatesPurgeTest, AfterPurgeAndReloadOnlyRemainingActivitiesCount) {
    CInventoryData table(dir_);
    EXPECT_EQ(table.AddItem(Item("Bolt", "1", 10)), 0);
    EXPECT_EQ(table.AddReceived(Received(5), 0, "1/1/1990", 1), 1);
    EXPECT_EQ(table.AddSold(Sold(2, 3, 1), 0, "1/1/2000", 1), 1);
    // 10 to begin with, 5 received and 2 sold.
    EXPECT_EQ(table.GetAllItems()[0].quantityInStock, 13);
    ASSERT_TRUE(table.PurgeActivities("1/1/1995"));
    // The purged set has to be on disk before the reload, which counts the stock anew from what is
    // left: 10 - 2 = 8, without the 5 received in 1990.
    ASSERT_EQ(table.WriteInventory(), 1);
    table.ReloadIfChanged();
    EXPECT_EQ(table.GetAllItems()[0].quantityInStock, 8);
}

TEST_F(DatesPurgeTest, EarliestDateSkipsUnreadableAndDefaultsToNow) {
    // An hour past the start of the day, so that the empty table's answer is seen to be the
    // present moment and not the day it falls on.
    Clock::SetNowForTesting(MakeLocalDate(2001, 5, 6) + 3600);
    CInventoryData table(dir_);
    std::time_t earliest = 0;
    table.GetEarliestActivityDate(earliest);
    EXPECT_EQ(earliest, MakeLocalDate(2001, 5, 6) + 3600);

    EXPECT_EQ(table.AddItem(Item("Bolt")), 0);
    EXPECT_EQ(table.AddItem(Item("Nut")), 0);
    EXPECT_EQ(table.AddOrdered(Ordered(1), 0, "never", 1), 1);
    EXPECT_EQ(table.AddOrdered(Ordered(1), 1, "3/4/1999", 1), 1);
    EXPECT_EQ(table.AddOrdered(Ordered(1), 0, "2/29/2000", 1), 1);
    EXPECT_EQ(table.AddOrdered(Ordered(1), 0, "1/1/2030", 1), 1);  // later than now
    table.GetEarliestActivityDate(earliest);
    // The earliest date belongs to the second item, so looking at the first item's activities
    // alone would give 2/29/2000.
    EXPECT_EQ(earliest, MakeLocalDate(1999, 3, 4));
}

// Day counts order dates as their times do, without making each a time:
// across month ends (2/30 is after 3/1), year ends, two-digit years and
// clock changes. The earliest and the purge rely on it.
TEST(EarliestDateFinderTest, AgreesWithTheLeastParsedTime) {
    ZoneScope zone("America/Sao_Paulo");
    std::mt19937 random(7);
    std::uniform_int_distribution<int> month(0, 13), day(0, 32), year(0, 120);
    for (int round = 0; round < 300; ++round) {
        EarliestDateFinder finder;
        std::optional<std::time_t> least;
        for (int n = 0; n < 12; ++n) {
            // Below 100 the year is written with one or two digits and the century is left to the
            // reader; 100 to 120 are written in full as 2000 to 2020.
            const int y = year(random);
            const std::string text = std::to_string(month(random)) + (n % 2 ? "/" : "-") +
                                     std::to_string(day(random)) + "/" +
                                     std::to_string(y < 100 ? y : 1900 + y);
            finder.Offer(text);
            // Offering the same text twice must not change the answer.
            finder.Offer(text);
            std::time_t t = 0;
            if (ParseDate(text, t) && least) {
                // The least time is turned back into text and fields, so a day that rolled over is
                // compared as the day it became. This runs before least is updated, so each text
                // is compared with the least of those before it.
                const auto leastFields = ReadDateFields(FormatEntryDate(*least));
                ASSERT_EQ(DateDayCount(*ReadDateFields(text)) < DateDayCount(*leastFields),
                          t < *least)
                    << text;
            }
            if (ParseDate(text, t) && (!least || t < *least))
                least = t;
        }
        finder.Offer("never");
        // When no text of a round could be read, both sides are empty optionals and still have to
        // be equal.
        ASSERT_EQ(finder.Earliest(), least) << round;
    }
    EarliestDateFinder rollover;
    rollover.Offer("3/1/1997");
    rollover.Offer("2/30/1997");  // March 2nd
    EXPECT_EQ(rollover.Earliest(), MakeLocalDate(1997, 3, 1));
    EarliestDateFinder years;  // the year is taken from the end of the text
    years.Offer("5/5/1999");
    years.Offer("1/1/99999999");  // too large a year: does not read
    // Leading zeros do not count towards the size of the year: this reads as 1998 and is the
    // earliest of the four.
    years.Offer("1/1/00001998");
    years.Offer("12/31/99");
    EXPECT_EQ(years.Earliest(), MakeLocalDate(1998, 1, 1));
}

// A load asked to find the earliest date gives what the walk gives, and a
// change to the activities after it is not missed.
TEST_F(DatesPurgeTest, EarliestDateFoundAtLoadFollowsLaterChanges) {
    Clock::SetNowForTesting(MakeLocalDate(2001, 5, 6));
    {
        CInventoryData written(dir_);
        ASSERT_EQ(written.AddItem(Item("Bolt")), 0);
        ASSERT_EQ(written.AddItem(Item("Nut")), 0);
        ASSERT_EQ(written.AddOrdered(Ordered(1), 0, "never", 1), 1);
        ASSERT_EQ(written.AddOrdered(Ordered(1), 1, "3/4/1999", 1), 1);
        ASSERT_EQ(written.AddOrdered(Ordered(1), 0, "1/1/2030", 1), 1);
        ASSERT_EQ(written.WriteInventory(), 1);
    }
    CInventoryData table(dir_);
    // Set before the load, since it is the load that does the finding.
    table.SetLoadFindsEarliestDate(true);
    ASSERT_EQ(table.LoadInventory(), 1);
    std::time_t earliest = 0;
    table.GetEarliestActivityDate(earliest);
    EXPECT_EQ(earliest, MakeLocalDate(1999, 3, 4));

    ASSERT_EQ(table.AddOrdered(Ordered(1), 0, "7/8/1990", 1), 1);
    table.GetEarliestActivityDate(earliest);
    EXPECT_EQ(earliest, MakeLocalDate(1990, 7, 8));
    // Removes the 1990 order just added, so the answer has to move forward again to 1999; an
    // earliest date remembered from before the purge would fail here.
    ASSERT_TRUE(table.PurgeActivities("1/1/1995"));
    table.GetEarliestActivityDate(earliest);
    EXPECT_EQ(earliest, MakeLocalDate(1999, 3, 4));
    ASSERT_TRUE(table.PurgeActivities("1/1/2000"));
    table.GetEarliestActivityDate(earliest);
    EXPECT_EQ(earliest, MakeLocalDate(2001, 5, 6));  // only later ones and "never" are left
}

}  // namespace
}  // namespace tavrin::testing
