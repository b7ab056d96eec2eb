// CItemReportVw: one inventory item as of the moment it was made: its
// identity, cost and prices, stock and orders, and its sales this cycle and
// since the earliest activity, each sale figure with its share of the whole
// inventory's. Printed and previewed as one page.
#pragma once

#include <string>

#include "data/Records.h"
#include "reports/ReportScrollView.h"

namespace tavrin {

class CItemReportVw : public CReportScrollView {
    Q_OBJECT
public:
    explicit CItemReportVw(QWidget* parent = nullptr);

    // The item reported on, the whole inventory's totals its shares are of,
    // and the date that follows each "Since ".
    void SetReportData(const ItemRecord& item, const InventoryTotals& totals,
                       std::string sinceDate);

    const ItemRecord& Item() const { return item_; }
    ReportLines Lines() const override;
    std::string DocumentName() const override { return "Inventory Item Report"; }

private:
    ItemRecord item_{};
    InventoryTotals totals_{};
    std::string sinceDate_;
};

}  // namespace tavrin
