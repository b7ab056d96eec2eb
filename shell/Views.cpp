// The views this program has, by number, and the frame's title for each.
#include <QWidget>

#include "shell/FrameView.h"
#include "shell/MainFrame.h"
#include "views/ActivityViewList.h"
#include "views/ItemViewList.h"
#include "views/VendorViewList.h"

namespace tavrin {

using namespace view_number;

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
        default:
            return "Tallyvane - Vendor List";
    }
}

bool CanCreateFrameView(int number) {
    return number == kVendors || number == kItems || number == kActivities;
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
        default:
            return nullptr;
    }
}

}  // namespace tavrin
