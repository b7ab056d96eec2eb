/*
 * Asks first, then lets ChangeWithSafetyCopy wrap the removal, so a No answer leaves before the
 * inventory is touched.
 */
#include "views/RemoveAllItems.h"

#include "data/InventoryData.h"
#include "platform/MessageBox.h"
#include "views/ListHost.h"
#include "views/Saving.h"

namespace tavrin {

bool RemoveAllItemsCommand(IListHost& host, QWidget* parent, const std::function<void()>& refresh) {
    const char* title = "Remove All Items";
    if (MessageBox::Show(parent,
                         "You are about to permanatley remove all items from the inventory. Are "
                         "you sure you wish to continue?",
                         title, MsgStyle::YesNo) != MsgResult::Yes) {
        return false;
    }
    // The lambda returns true unconditionally, so false here means the safety copy failed and the
    // removal never ran. A failed save still goes on below.
    if (!ChangeWithSafetyCopy(host, parent, title, SavedFiles::kInventory, [&host] {
            host.Inventory().RemoveAllItems();
            return true;
        })) {
        return false;
    }
    if (refresh) {
        refresh();
    }
    MessageBox::Show(parent, "All inventory items have been removed.", title, MsgStyle::Ok);
    return true;
}

}  // namespace tavrin
