// The views the main frame shows, one at a time, by number: 0 the vendor
// list, 1 the item list, 2 the item report, 3 the activity list, 4 the whole
// inventory report, 5 the customer list, 6 one customer's purchases, 7 the
// sales and stock chart, 8 what to reorder now. Everything else the frame
// knows of a kind of view is its row in FrameViewKinds().
//
// A view's widget belongs to the frame (its Qt parent), and its CFrameView to
// the widget (a Qt child of it): deleting the widget deletes both, and the
// view saves what it keeps between runs, its column widths. The frame makes
// a new one at every switch.
#pragma once

#include <QObject>
#include <QWidget>

#include <span>
#include <string>
#include <string_view>

#include "data/Records.h"
#include "shell/CommandTarget.h"

namespace tavrin {

class CMainFrame;
struct ItemRecord;

// The numbers the frame stores under "View"/"Current".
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

class CFrameView : public QObject, public CommandTarget {
    Q_OBJECT
public:
    explicit CFrameView(QWidget& widget) : QObject(&widget) {}
    QWidget* Widget() const { return static_cast<QWidget*>(parent()); }
    // Fills the view, once, after the view it replaces has saved its state.
    virtual void InitialUpdate() = 0;
    // Saves what the view keeps between runs, ahead of its destruction, so a
    // view of the same kind made before this one is gone starts from it.
    virtual void SaveState() {}
    // The first selected row of a list view; -1 when none is selected or the
    // view is no list. The frame reads it for commands that act on the row a
    // list shows selected (the item report of the item list's row).
    virtual int SelectedRow() const { return -1; }
};

// One kind of view the frame shows.
struct FrameViewKind {
    int number;
    // The frame's title while it is shown.
    std::string_view title;
    // The command that shows it; 0 for one shown another way (a customer's
    // purchases, from the customer list).
    int showCommand;
    // Shown again at the next start when it was shown at close.
    bool remembered;
    // Commands of this view that the frame runs from any other view by
    // showing this one first (Add Vendor from the item list).
    std::span<const int> fromAnyView;
    // A new view over the frame's tables, not yet filled; nullptr when it
    // cannot be shown now, after telling the user why.
    CFrameView* (*create)(CMainFrame& frame);
};

// Every kind of view, by number.
std::span<const FrameViewKind> FrameViewKinds();
// The kind numbered `number`, or nullptr.
const FrameViewKind* FindFrameViewKind(int number);

// The frame's title while view `number` is shown ("Tallyvane - Vendor List"),
// the vendor list's for a number that names no view.
std::string ViewTitle(int number);
// The frame's title while the purchases of `customer` are shown.
std::string PurchasesTitle(const CustomerRecord& customer);

// The item report of `item`, with the shares of the frame's whole inventory.
CFrameView* CreateItemReportView(CMainFrame& frame, const ItemRecord& item);

// The adapter for a view class that routes commands itself.
template <typename View>
class FrameViewOf : public CFrameView {
public:
    explicit FrameViewOf(View& view) : CFrameView(view), view_(view) {}
    View& Get() { return view_; }
    bool CanHandle(int id) const override { return view_.CanHandle(id); }
    void HandleCommand(int id) override { view_.HandleCommand(id); }
    void InitialUpdate() override { view_.OnInitialUpdate(); }
    void SaveState() override {
        if constexpr (requires(View & v) { v.SaveColumnWidths(); }) {
            view_.SaveColumnWidths();
        }
    }
    int SelectedRow() const override {
        if constexpr (requires(const View& v) { v.SelectedRow(); }) {
            return view_.SelectedRow();
        } else {
            return -1;
        }
    }

private:
    View& view_;
};

}  // namespace tavrin
