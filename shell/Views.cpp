// The views this program has, by number, and the frame's title for each.
#include <QWidget>

#include "data/FixedText.h"
#include "reports/InvReportVw.h"
#include "reports/ItemReportVw.h"
#include "reports/SalesReportVw.h"
#include "shell/FrameView.h"
#include "shell/MainFrame.h"
#include "views/ActivityViewList.h"
#include "views/CustActViewList.h"
#include "views/CustomerViewList.h"
#include "views/ItemViewList.h"
#include "views/ReorderViewList.h"
#include "views/VendorViewList.h"

namespace tavrin {

using namespace view_number;

namespace {

// The date after each "Since " in the reports: the earliest activity's, or
// today's when there is none.
std::string ReportSince(const CInventoryData& inventory) {
    std::time_t earliest = 0;
    inventory.GetEarliestActivityDate(earliest);
    return ReportSinceDate(earliest);
}

template <typename View>
std::unique_ptr<CFrameView> Framed(std::unique_ptr<View> view) {
    view->OnInitialUpdate();
    return std::make_unique<FrameViewOf<View>>(std::move(view));
}

// The whole-inventory report; the item report needs its item and is made by
// CreateItemReportView.
std::unique_ptr<CFrameView> CreateReportView(int number, CMainFrame& frame) {
    if (number != kInventoryReport) {
        return nullptr;
    }
    // The whole table's items, as the totals are: a query narrows the item
    // list, not the inventory.
    const CInventoryData& inventory = frame.Inventory();
    const InventoryTotals totals = inventory.ComputeInventoryTotals();
    auto view = std::make_unique<CInvReportVw>(&frame);
    view->SetReportData(static_cast<int>(inventory.GetAllItems().size()), totals.quantityInStock,
                        totals.quantityOrdered, totals, ReportSince(inventory));
    return Framed(std::move(view));
}

}  // namespace

std::string ViewTitle(int number) {
    switch (number) {
        case kItems:
            return "Tallyvane - Inventory Item List";
        case kItemReport:
            return "Tallyvane - Inventory Item Report";
        case kActivities:
            return "Tallyvane - Inventory Activity List";
        case kInventoryReport:
            return "Tallyvane - Entire Inventory Report";
        case kCustomers:
            return "Tallyvane - Customer List";
        case kPurchases:
            return "Tallyvane - Customer Purchas List for %s %s";
        case kSalesReport:
            return "Tallyvane - Sales and Stock";
        case kReorder:
            return "Tallyvane - Reorder";
        default:
            return "Tallyvane - Vendor List";
    }
}

std::string PurchasesTitle(const CustomerRecord& customer) {
    // "Purchas" is how the program has always spelled this title.
    return FormatC("Tallyvane - Customer Purchas List for %s %s",
                   std::string(FieldText(customer.firstName)).c_str(),
                   std::string(FieldText(customer.lastName)).c_str());
}

bool CanCreateFrameView(int number) {
    return number == kVendors || number == kItems || number == kActivities ||
           number == kItemReport || number == kInventoryReport || number == kCustomers ||
           number == kPurchases || number == kSalesReport || number == kReorder;
}

std::unique_ptr<CFrameView> CreateItemReportView(CMainFrame& frame, const ItemRecord& item) {
    const CInventoryData& inventory = frame.Inventory();
    auto view = std::make_unique<CItemReportVw>(&frame);
    view->SetReportData(item, inventory.ComputeInventoryTotals(), ReportSince(inventory));
    return Framed(std::move(view));
}

std::unique_ptr<CFrameView> CreateSalesReportView(CMainFrame& frame, int item) {
    const CInventoryData& inventory = frame.Inventory();
    const auto items = inventory.GetAllItems();
    std::string name;
    if (item >= 0 && static_cast<std::size_t>(item) < items.size())
        name = FieldText(items[static_cast<std::size_t>(item)].itemName);
    else
        item = -1;
    auto view = std::make_unique<CSalesReportVw>(&frame);
    view->SetChart(MakeSalesChart(ComputeSalesHistory(inventory, item), name));
    return Framed(std::move(view));
}

std::unique_ptr<CFrameView> CreateFrameView(int number, CMainFrame& frame) {
    switch (number) {
        case kVendors: {
            auto view = std::make_unique<CVendorViewList>(frame, &frame);
            view->OnInitialUpdate();
            return std::make_unique<FrameViewOf<CVendorViewList>>(std::move(view));
        }
        case kItems: {
            auto view = std::make_unique<CItemViewList>(frame, &frame);
            view->OnInitialUpdate();
            return std::make_unique<FrameViewOf<CItemViewList>>(std::move(view));
        }
        case kActivities: {
            auto view = std::make_unique<CActivityViewList>(frame, &frame);
            view->OnInitialUpdate();
            return std::make_unique<FrameViewOf<CActivityViewList>>(std::move(view));
        }
        case kCustomers:
            return Framed(std::make_unique<CCustomerViewList>(
                frame,
                [&frame](const CustomerRecord& customer) { frame.ShowCustomerPurchases(customer); },
                &frame));
        case kPurchases: {
            // The customer first: the first update lists its purchases.
            auto view = std::make_unique<CCustActViewList>(frame, &frame);
            view->SetCustomer(frame.PurchasesCustomer());
            return Framed(std::move(view));
        }
        case kSalesReport:
            return CreateSalesReportView(frame, -1);
        case kReorder:
            return Framed(std::make_unique<CReorderViewList>(frame, &frame));
        default:
            return CreateReportView(number, frame);
    }
}

}  // namespace tavrin
