/*
 * Turns inventory totals and one item's record into formatted report texts, each with the height
 * it is drawn at. Both builders work from the top down: they set the title and subtitle, place
 * label and value pairs through Add by row number, then hang the footnotes below the last row. The
 * overloads that take a time format it as the since text and pass it on to those that take text.
 * RenderReportLines ignores the positions and prints the entries as they were added, so the order
 * of the Add calls is the printed order.
 */
#include "reports/text/ReportLines.h"

#include <algorithm>

#include "data/Dates.h"
#include "data/FixedText.h"
#include "data/Windows1252.h"

namespace tavrin {
namespace {

constexpr int kFirstLabelY = 422;
constexpr int kRowStep = 45;
constexpr int kValueDrop = 17;
// The footnotes sit four rows below the last value row, the second 20 lower.
constexpr int kFootnoteRows = 4;
constexpr int kFootnoteGap = 20;

constexpr const char* kCostFootnote =
    "*   Calculations for InventoryCost = (ItemCost * QuantityStocked)";
constexpr const char* kGrossNetFootnote =
    "**  Calculations Gross & Net are accurately based on this item's activities";

// Rows count from 1 and heights grow upward, so a later row gets a smaller y: row 1 has its label
// at 422 and its value at 405, row 5 at 242 and 225.
void Add(ReportLines& lines, int row, ReportColumn column, std::string label, std::string value) {
    const int labelY = kFirstLabelY - kRowStep * (row - 1);
    lines.entries.push_back(
        {column, labelY, labelY - kValueDrop, std::move(label), std::move(value)});
}

// `rows` must be the highest row number given to Add, or the notes lose their distance from the
// table. With 5 rows the last value is at 225 and the notes at 45 and 25; with 9 rows they are at
// -135 and -155, so a y can be negative.
void AddFootnotes(ReportLines& lines, int rows) {
    const int lastValueY = kFirstLabelY - kValueDrop - kRowStep * (rows - 1);
    const int y = lastValueY - kFootnoteRows * kRowStep;
    lines.footnotes.push_back({y, kCostFootnote});
    lines.footnotes.push_back({y - kFootnoteGap, kGrossNetFootnote});
}

// Month and day are not padded here, unlike in the since date: 7 March 2024 gives "3/7/2024".
std::string TodayText(std::time_t today) {
    return FormatC("%d/%d/%d", DateMonth(today), DateDay(today), DateYear(today));
}

// The item's figure with its share of the inventory's, or alone when the
// inventory's figure is exactly zero.
std::string Share(const char* format, const char* plainFormat, double value, double total) {
    // Keeps the division below from a zero divisor. `plainFormat` takes the value alone, `format`
    // the value and then the percentage: 50 of 200 gives "$50.00 (25.000% of inventory cost)".
    if (total == 0.0)
        return FormatC(plainFormat, value);
    return FormatC(format, value, value / total * 100.0);
}

std::string Field(std::string_view text) {
    return std::string(text);
}

}  // namespace

// 7 March 2024 gives "03/07/2024": the width of two is a minimum, so the year is not cut.
std::string ReportSinceDate(std::time_t earliestActivity) {
    return FormatC("%02d/%02d/%02d", DateMonth(earliestActivity), DateDay(earliestActivity),
                   DateYear(earliestActivity));
}

ReportLines InventoryReportLines(int itemCount, double quantityInStock, double quantityOrdered,
                                 const InventoryTotals& t, std::string_view sinceDate,
                                 std::time_t today) {
    // Copied to a std::string because + does not join a string literal and a std::string_view.
    const std::string since(sinceDate);
    ReportLines lines;
    lines.title = "Inventory Report";
    lines.subtitle = "All Items as of " + TodayText(today);
    using enum ReportColumn;
    Add(lines, 1, kLeft, "Number of Items", FormatC("%d", itemCount));
    Add(lines, 1, kRight, "Cost Of Inventory", FormatC("$%.2lf", t.inventoryCost));
    Add(lines, 2, kLeft, "Quantity Stocked", FormatC("%.1lf", quantityInStock));
    Add(lines, 2, kRight, "Quantity Ordered", FormatC("%.1lf", quantityOrdered));
    // The blank after the number is part of the value and also reaches the rendered line.
    Add(lines, 3, kLeft, "Sold This Cycle", FormatC("%.1lf ", t.soldThisCycle));
    Add(lines, 3, kRight, "Sold Since " + since, FormatC("%.1lf", t.soldToDate));
    Add(lines, 4, kLeft, "Gross This Cycle", FormatC("$%.2lf", t.grossThisCycle));
    Add(lines, 4, kRight, "Gross Since " + since, FormatC("$%.2lf", t.grossToDate));
    Add(lines, 5, kLeft, "Net This Cycle", FormatC("$%.2lf", t.netThisCycle));
    Add(lines, 5, kRight, "Net Since " + since, FormatC("$%.2lf", t.netToDate));
    AddFootnotes(lines, 5);
    return lines;
}

ReportLines ItemReportLines(const ItemRecord& item, const InventoryTotals& t,
                            std::string_view sinceDate, std::time_t today) {
    const std::string since(sinceDate);
    const std::string name = Field(FieldText(item.itemName));
    ReportLines lines;
    lines.title = "Inventory Item Report";
    lines.subtitle = "Item : " + name + " as of " + TodayText(today);
    using enum ReportColumn;
    Add(lines, 1, kLeft, "Item Name", name);
    Add(lines, 1, kRight, "Item Number", Field(FieldText(item.itemNumber)));
    Add(lines, 2, kLeft, "Primary Vendor", Field(FieldText(item.primaryVendor)));
    Add(lines, 2, kRight, "Secondary Vendor", Field(FieldText(item.secondaryVendor)));
    Add(lines, 3, kLeft, "Description", Field(FieldText(item.description)));
    // Rows 3 and 4 have no right-hand entry; as each row number is given outright, the gap does
    // not shift the rows after them.
    Add(lines, 4, kLeft, "Cost Of Stocked",
        Share("$%.2lf (%.3lf%% of inventory cost)", "$%.2lf", item.quantityInStock * item.cost,
              t.inventoryCost));
    Add(lines, 5, kLeft, "Cost per Item", FormatC("$%.2lf", item.cost));
    Add(lines, 5, kRight, "Selling Price", FormatC("$%.2lf", item.sellingPrice));
    Add(lines, 6, kLeft, "Quantity Stocked", FormatC("%.1lf", item.quantityInStock));
    Add(lines, 6, kRight, "Quantity Ordered", FormatC("%.1lf", item.quantityOrdered));
    Add(lines, 7, kLeft, "Sold This Cycle",
        Share("%.1lf (%.3lf%% of items sold this cycle)", "%.1lf", item.soldThisCycle,
              t.soldThisCycle));
    Add(lines, 7, kRight, "Sold Since " + since,
        Share("%.1lf (%.3lf%% of items sold to date)", "%.1lf", item.soldToDate, t.soldToDate));
    Add(lines, 8, kLeft, "Gross This Cycle",
        Share("$%.2lf (%.3lf%% of gross this cycle)", "$%.2lf", item.grossThisCycle,
              t.grossThisCycle));
    Add(lines, 8, kRight, "Gross Since " + since,
        Share("$%.2lf (%.3lf%% of gross to date)", "$%.2lf", item.grossToDate, t.grossToDate));
    Add(lines, 9, kLeft, "Net This Cycle",
        Share("$%.2lf (%.3lf%% of net this cycle)", "$%.2lf", item.netThisCycle, t.netThisCycle));
    Add(lines, 9, kRight, "Net Since " + since,
        Share("$%.2lf (%.3lf%% of net to date)", "$%.2lf", item.netToDate, t.netToDate));
    AddFootnotes(lines, 9);
    return lines;
}

ReportLines InventoryReportLines(int itemCount, const InventoryTotals& totals,
                                 std::time_t earliestActivity, std::time_t today) {
    return InventoryReportLines(itemCount, totals.quantityInStock, totals.quantityOrdered, totals,
                                ReportSinceDate(earliestActivity), today);
}

ReportLines ItemReportLines(const ItemRecord& item, const InventoryTotals& totals,
                            std::time_t earliestActivity, std::time_t today) {
    // The std::string argument selects the overload taking a std::string_view, not this one again.
    // The temporary lives until that call returns, and the callee copies it.
    return ItemReportLines(item, totals, ReportSinceDate(earliestActivity), today);
}

namespace {

// A text of the report with its control characters (an item name may hold
// a line break or a terminal's escape) shown as "?", so that the lines and
// the terminal they reach keep their form.
std::string Visible(std::string text) {
    // One byte replaces one byte, so the length stays the same. The cast keeps bytes from 0x80 up
    // from turning negative where char is signed.
    std::replace_if(
        text.begin(), text.end(),
        [](char c) { return IsCp1252Control(static_cast<unsigned char>(c)); }, '?');
    return text;
}

}  // namespace

std::string RenderReportLines(const ReportLines& lines) {
    std::string out = Visible(lines.title) + "\n" + Visible(lines.subtitle) + "\n";
    // Label and value are filtered before they are joined; filtering the whole line would turn the
    // separating tab and the line break into "?" as well.
    for (const ReportEntry& e : lines.entries)
        out += Visible(e.label) + "\t" + Visible(e.value) + "\n";
    for (const ReportFootnote& f : lines.footnotes)
        out += Visible(f.text) + "\n";
    return out;
}

}  // namespace tavrin
