#include "views/Saving.h"

#include <string>

#include "data/InventoryData.h"
#include "data/VendorData.h"
#include "platform/MessageBox.h"
#include "views/ListHost.h"

namespace tavrin {

namespace {

void TellNotSaved(IListHost& host, QWidget* parent, const char* what) {
    const std::string text = std::string("The ") + what + " could not be saved in " +
                             host.DataDirectory().string() +
                             ". Your change is kept in this window and will be saved with your "
                             "next change or when you close the program.";
    MessageBox::Show(parent, text, "Saving Data", MsgStyle::Ok | MsgStyle::IconExclamation);
}

}  // namespace

bool SaveInventory(IListHost& host, QWidget* parent) {
    if (host.Inventory().WriteInventory() == 1) {
        return true;
    }
    TellNotSaved(host, parent, "inventory");
    return false;
}

bool SaveVendors(IListHost& host, QWidget* parent) {
    if (host.Vendors().SaveVendors() == 1) {
        return true;
    }
    TellNotSaved(host, parent, "vendor list");
    return false;
}

}  // namespace tavrin
