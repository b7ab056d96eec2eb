// CInvReportVw: the whole inventory at a glance, as of the moment it was
// made: the number of items, the stock's cost, what is stocked and on order,
// and what was sold and for how much, this cycle and since the earliest
// activity. Printed and previewed as one page.
#pragma once

#include <string>

#include "data/Records.h"
#include "reports/ReportScrollView.h"

namespace tavrin {

class CInvReportVw : public CReportScrollView {
    Q_OBJECT
public:
    explicit CInvReportVw(QWidget* parent = nullptr);

    // The figures the report shows; `sinceDate` follows each "Since ".
    void SetReportData(int itemCount, double quantityInStockTotal, double quantityOrderedTotal,
                       const InventoryTotals& totals, std::string sinceDate);

    ReportLines Lines() const override;
    std::string DocumentName() const override { return "Inventory Report"; }

private:
    int itemCount_ = 0;
    InventoryTotals totals_{};
    double quantityInStockTotal_ = 0;
    double quantityOrderedTotal_ = 0;
    std::string sinceDate_;
};

}  // namespace tavrin
