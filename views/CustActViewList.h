// CCustActViewList: the purchases of one customer, the sales over all items
// whose customer has exactly the customer's last name, first name, street and
// city, the latest first, with the File menu's Print and Export List.
//
// The creator gives the customer (SetCustomer) before the first update. The
// rows are taken once, at the first update, and stay as they were while the
// view is shown, whatever changes the tables; the columns have fixed widths
// that are neither read from nor written to the settings.
#pragma once

#include <string>
#include <vector>

#include "data/Records.h"
#include "platform/CommandMap.h"
#include "views/OwnerDrawListView.h"

namespace tavrin {

class CCustActViewList : public COwnerDrawListView {
    Q_OBJECT
public:
    explicit CCustActViewList(IListHost& host, QWidget* parent = nullptr);

    void SetCustomer(const CustomerRecord& customer) { customer_ = customer; }
    const CustomerRecord& Customer() const { return customer_; }

    bool CanHandle(int id) const;
    bool HandleCommand(int id);

    int RowCount() const override;
    std::vector<std::string> RowCells(int row) const override;
    std::optional<ListKind> RecordKind() const override;
    void ForEachShownRecord(const ListRecordSink& row) const override;

protected:
    void RefillList() override;

private:
    static const CommandMap<CCustActViewList>& Commands();

    CustomerRecord customer_{};
    bool filled_ = false;
    // Copies of the sales, each naming its item by position in items_: the
    // items they name as they were at the fill, so the rows outlive a later
    // change of the item table without copying all of it.
    std::vector<ActivityRecord> sales_;
    std::vector<ItemRecord> items_;
};

}  // namespace tavrin
