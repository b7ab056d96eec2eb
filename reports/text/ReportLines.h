// The texts of the whole-inventory report and the item report, in the order
// they are drawn, with the page positions the report views draw them at.
//
// Values only: built from the figures of one moment, kept by the caller. The
// report views draw from it; the command-line tool prints RenderReportLines.
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "data/Records.h"

namespace tavrin {

// Vertical positions are in hundredths of an inch, growing upward. Columns are
// placed by the view relative to the window's centre.
enum class ReportColumn { kLeft, kRight };

struct ReportEntry {
    ReportColumn column;
    int labelY;
    int valueY;
    std::string label;
    std::string value;
};

struct ReportFootnote {
    int y;
    std::string text;
};

struct ReportLines {
    static constexpr int kTopRuleY = 512;
    static constexpr int kTitleY = 507;
    static constexpr int kSubtitleY = 477;
    static constexpr int kBottomRuleY = 452;

    std::string title;
    std::string subtitle;
    std::vector<ReportEntry> entries;  // row by row, left column before right
    std::vector<ReportFootnote> footnotes;
};

// "%02d/%02d/%02d" of month, day and four-digit year: the date after "Since ".
std::string ReportSinceDate(std::time_t earliestActivity);

// `sinceDate` is the text after "Since "; the stocked and ordered lines show
// the two quantities given, the other lines the totals.
ReportLines InventoryReportLines(int itemCount, double quantityInStock, double quantityOrdered,
                                 const InventoryTotals& totals, std::string_view sinceDate,
                                 std::time_t today);
ReportLines ItemReportLines(const ItemRecord& item, const InventoryTotals& totals,
                            std::string_view sinceDate, std::time_t today);

// The same, the since date made from the earliest activity and the
// quantities taken from the totals.
ReportLines InventoryReportLines(int itemCount, const InventoryTotals& totals,
                                 std::time_t earliestActivity, std::time_t today);
ReportLines ItemReportLines(const ItemRecord& item, const InventoryTotals& totals,
                            std::time_t earliestActivity, std::time_t today);

// One text per line, each ending in "\n": the title, the subtitle, each label
// with a tab and its value, then the footnotes; a control character in a
// text shows as "?".
std::string RenderReportLines(const ReportLines& lines);

}  // namespace tavrin
