/*
 * Keeps the inventory figures last handed over and lays them out as report lines whenever Lines is
 * called.
 */
#include "reports/InvReportVw.h"

#include "data/Clock.h"

namespace tavrin {

CInvReportVw::CInvReportVw(QWidget* parent) : CReportScrollView(parent) {}

void CInvReportVw::SetReportData(int itemCount, double quantityInStockTotal,
                                 double quantityOrderedTotal, const InventoryTotals& totals,
                                 std::string sinceDate) {
    itemCount_ = itemCount;
    quantityInStockTotal_ = quantityInStockTotal;
    quantityOrderedTotal_ = quantityOrderedTotal;
    totals_ = totals;
    sinceDate_ = std::move(sinceDate);
    // Schedules a repaint; a view already on screen would otherwise keep the old figures.
    viewport()->update();
}

ReportLines CInvReportVw::Lines() const {
    // The time is read anew on each call.
    return InventoryReportLines(itemCount_, quantityInStockTotal_, quantityOrderedTotal_, totals_,
                                sinceDate_, Clock::Now());
}

}  // namespace tavrin
