// The views the main frame shows, one at a time, by number: 0 the vendor
// list, 1 the item list, 2 the item report, 3 the activity list, 4 the whole
// inventory report, 5 the customer list, 6 one customer's purchases, 7 the
// sales and stock chart, 8 what to reorder now.
//
// A CFrameView owns its widget; destroying it destroys the view (which saves
// what it keeps between runs, its column widths). The frame makes a new one
// at every switch.
#pragma once

#include <memory>
#include <string>

#include "data/Records.h"
#include "shell/CommandTarget.h"

class QWidget;

namespace tavrin {

class CMainFrame;
struct ItemRecord;

namespace view_number {
inline constexpr int kVendors = 0;
inline constexpr int kItems = 1;
inline constexpr int kItemReport = 2;
inline constexpr int kActivities = 3;
inline constexpr int kInventoryReport = 4;
inline constexpr int kCustomers = 5;
inline constexpr int kPurchases = 6;
inline constexpr int kSalesReport = 7;
inline constexpr int kReorder = 8;
}  // namespace view_number

class CFrameView : public CommandTarget {
public:
    virtual QWidget* Widget() = 0;
    // Saves what the view keeps between runs, ahead of its destruction, so a
    // view of the same kind made before this one is gone starts from it.
    virtual void SaveState() {}
    // The first selected row of a list view; -1 when none is selected or the
    // view is no list. The frame reads it for commands that act on the row a
    // list shows selected (the item report of the item list's row).
    virtual int SelectedRow() const { return -1; }
};

// The frame's title while view `number` is shown ("Tallyvane - Vendor List").
std::string ViewTitle(int number);
// The frame's title while the purchases of `customer` are shown.
std::string PurchasesTitle(const CustomerRecord& customer);

// True when this build has view `number`.
bool CanCreateFrameView(int number);
// A new view `number` over the frame's tables, or nullptr when there is no
// such view. The item report is made with CreateItemReportView instead.
std::unique_ptr<CFrameView> CreateFrameView(int number, CMainFrame& frame);
// The item report of `item`, with the shares of the frame's whole inventory.
std::unique_ptr<CFrameView> CreateItemReportView(CMainFrame& frame, const ItemRecord& item);
// The sales and stock chart of the item at whole-table position `item`, or of
// the whole inventory for -1 (what CreateFrameView makes).
std::unique_ptr<CFrameView> CreateSalesReportView(CMainFrame& frame, int item);

// The adapter for a view class that routes commands itself.
template <typename View>
class FrameViewOf : public CFrameView {
public:
    explicit FrameViewOf(std::unique_ptr<View> view) : view_(std::move(view)) {}
    QWidget* Widget() override { return view_.get(); }
    View& Get() { return *view_; }
    bool CanHandle(int id) const override { return view_->CanHandle(id); }
    void HandleCommand(int id) override { view_->HandleCommand(id); }
    void SaveState() override {
        if constexpr (requires(View & v) { v.SaveColumnWidths(); }) {
            view_->SaveColumnWidths();
        }
    }
    int SelectedRow() const override {
        if constexpr (requires(const View& v) { v.SelectedRow(); }) {
            return view_->SelectedRow();
        } else {
            return -1;
        }
    }

private:
    std::unique_ptr<View> view_;
};

}  // namespace tavrin
