// CItemsSoldDlg: records a sale of one item to a customer. Opens with today's
// date, the item's price and cost and a quantity of 1; the last-name list
// offers the customers given, and picking one fills in the rest of that
// customer. After OK GetActivity hands back the sale and its date.
#pragma once

#include <span>
#include <vector>

#include "forms/RecordingDlg.h"

namespace tavrin {

class CItemsSoldDlg : public CRecordingDlg {
    Q_OBJECT
public:
    explicit CItemsSoldDlg(QWidget* parent = nullptr);

    // The item sold and the customers the last-name list offers (copied;
    // entry i of the list is customer i).
    void SetSaleItem(const ItemRecord& item, std::span<const CustomerRecord> customers);

    // The sale as entered, each customer text cut to its field, and the date
    // text (at most 19 characters).
    void GetActivity(SoldActivity& body, std::string& date) const;

protected:
    void SetDefaults() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnInitDialog() override;

private:
    void OnCustomerPicked(int index);

    std::vector<CustomerRecord> customers_;
    std::string price_;
    std::string cost_;
    std::string quantity_;
    std::string lastName_;
    std::string firstName_;
    std::string street_;
    std::string city_;
    std::string state_;
    std::string zip_;
    std::string phone_;
};

}  // namespace tavrin
