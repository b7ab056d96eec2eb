/*
 * Keeps copies of one item and the inventory totals, and builds the item's report lines from them
 * on request.
 */
#include "reports/ItemReportVw.h"

#include "data/Clock.h"

namespace tavrin {

CItemReportVw::CItemReportVw(QWidget* parent) : CReportScrollView(parent) {}

void CItemReportVw::SetReportData(const ItemRecord& item, const InventoryTotals& totals,
                                  std::string sinceDate) {
    item_ = item;
    totals_ = totals;
    sinceDate_ = std::move(sinceDate);
    // Schedules a repaint so the previous item's figures do not linger.
    viewport()->update();
}

ReportLines CItemReportVw::Lines() const {
    return ItemReportLines(item_, totals_, sinceDate_, Clock::Now());
}

}  // namespace tavrin
