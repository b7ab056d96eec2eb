// The views this program has, by number: how each is made, titled, shown and
// remembered.
#include <QWidget>

#include "data/FixedText.h"
#include "platform/MessageBox.h"
#include "reports/InvReportVw.h"
#include "reports/ItemReportVw.h"
#include "reports/SalesReportVw.h"
#include "resources/CommandIds.h"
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
CFrameView* Framed(View* view) {
    return new FrameViewOf<View>(*view);
}

// The list views that take nothing but the frame.
template <typename View>
CFrameView* MakeList(CMainFrame& frame) {
    return Framed(new View(frame, &frame));
}

CFrameView* MakeCustomerList(CMainFrame& frame) {
    return Framed(new CCustomerViewList(
        frame, [&frame](const CustomerRecord& customer) { frame.ShowCustomerPurchases(customer); },
        &frame));
}

CFrameView* MakePurchases(CMainFrame& frame) {
    // The customer first: the first update lists its purchases.
    auto* view = new CCustActViewList(frame, &frame);
    view->SetCustomer(frame.PurchasesCustomer());
    return Framed(view);
}

// The report of the item the item list shows selected; only from there.
CFrameView* MakeItemReport(CMainFrame& frame) {
    if (frame.CurrentView() != kItems) {
        MessageBox::Show(&frame, "This command cannot be activated from here.", "Item Report",
                         MsgStyle::IconExclamation);
        return nullptr;
    }
    const int row = frame.ActiveView() ? frame.ActiveView()->SelectedRow() : -1;
    const std::span<const ItemRecord> items = frame.Inventory().GetItems();
    if (row < 0 || static_cast<std::size_t>(row) >= items.size()) {
        MessageBox::Show(&frame, "You must select an item for report.", "Item Report",
                         MsgStyle::IconExclamation);
        return nullptr;
    }
    return CreateItemReportView(frame, items[static_cast<std::size_t>(row)]);
}

CFrameView* MakeInventoryReport(CMainFrame& frame) {
    // The whole table's items, as the totals are: a query narrows the item
    // list, not the inventory.
    const CInventoryData& inventory = frame.Inventory();
    const InventoryTotals totals = inventory.ComputeInventoryTotals();
    auto* view = new CInvReportVw(&frame);
    view->SetReportData(static_cast<int>(inventory.GetAllItems().size()), totals.quantityInStock,
                        totals.quantityOrdered, totals, ReportSince(inventory));
    return Framed(view);
}

// The chart of the item the item list shows selected, else of the whole
// inventory.
CFrameView* MakeSalesReport(CMainFrame& frame) {
    const int row = frame.CurrentView() == kItems && frame.ActiveView()
                        ? frame.ActiveView()->SelectedRow()
                        : -1;
    const CInventoryData& inventory = frame.Inventory();
    int item = row >= 0 ? inventory.ShownToTable(row) : kNotFound;
    const auto items = inventory.GetAllItems();
    std::string name;
    if (item >= 0 && static_cast<std::size_t>(item) < items.size())
        name = FieldText(items[static_cast<std::size_t>(item)].itemName);
    else
        item = -1;
    auto* view = new CSalesReportVw(&frame);
    view->SetChart(MakeSalesChart(ComputeSalesHistory(inventory, item), name));
    return Framed(view);
}

constexpr int kVendorsFromAnyView[] = {ID_VENDOR_ADD, ID_VENDOR_ADD_TB};
constexpr int kItemsFromAnyView[] = {ID_ITEM_ADD, ID_ITEM_ADD_TB};
constexpr int kCustomersFromAnyView[] = {ID_CUSTOMER_ADD, ID_CUSTOMER_REBUILD};

constexpr bool kRemembered = true;
constexpr bool kNotRemembered = false;

constexpr FrameViewKind kViewKinds[] = {
    {kVendors, "Tallyvane - Vendor List", ID_VIEW_VENDORS, kRemembered, kVendorsFromAnyView,
     &MakeList<CVendorViewList>},
    {kItems, "Tallyvane - Inventory Item List", ID_VIEW_ITEMS, kRemembered, kItemsFromAnyView,
     &MakeList<CItemViewList>},
    {kItemReport,
     "Tallyvane - Inventory Item Report",
     ID_VIEW_ITEM_REPORT,
     kNotRemembered,
     {},
     &MakeItemReport},
    {kActivities,
     "Tallyvane - Inventory Activity List",
     ID_VIEW_ACTIVITIES,
     kRemembered,
     {},
     &MakeList<CActivityViewList>},
    {kInventoryReport,
     "Tallyvane - Entire Inventory Report",
     ID_VIEW_INVENTORY_REPORT,
     kNotRemembered,
     {},
     &MakeInventoryReport},
    {kCustomers, "Tallyvane - Customer List", ID_VIEW_CUSTOMERS, kRemembered, kCustomersFromAnyView,
     &MakeCustomerList},
    // "Purchas" is how the program has always spelled this title.
    {kPurchases,
     "Tallyvane - Customer Purchas List for %s %s",
     0,
     kNotRemembered,
     {},
     &MakePurchases},
    {kSalesReport,
     "Tallyvane - Sales and Stock",
     ID_VIEW_SALES_REPORT,
     kNotRemembered,
     {},
     &MakeSalesReport},
    {kReorder,
     "Tallyvane - Reorder",
     ID_VIEW_REORDER,
     kRemembered,
     {},
     &MakeList<CReorderViewList>},
};

}  // namespace

std::span<const FrameViewKind> FrameViewKinds() {
    return kViewKinds;
}

const FrameViewKind* FindFrameViewKind(int number) {
    for (const FrameViewKind& kind : kViewKinds) {
        if (kind.number == number) {
            return &kind;
        }
    }
    return nullptr;
}

std::string ViewTitle(int number) {
    const FrameViewKind* kind = FindFrameViewKind(number);
    return std::string(kind != nullptr ? kind->title : FindFrameViewKind(kVendors)->title);
}

std::string PurchasesTitle(const CustomerRecord& customer) {
    return FormatC(std::string(FindFrameViewKind(kPurchases)->title).c_str(),
                   std::string(FieldText(customer.firstName)).c_str(),
                   std::string(FieldText(customer.lastName)).c_str());
}

CFrameView* CreateItemReportView(CMainFrame& frame, const ItemRecord& item) {
    const CInventoryData& inventory = frame.Inventory();
    auto* view = new CItemReportVw(&frame);
    view->SetReportData(item, inventory.ComputeInventoryTotals(), ReportSince(inventory));
    return Framed(view);
}

}  // namespace tavrin

// CFrameView's meta-object: its header has no source of its own.
#include "moc_FrameView.cpp"
