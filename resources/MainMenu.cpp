/*
 * Holds the main window's menu tree and its keyboard shortcuts as plain data. Small helpers make
 * one entry of each kind, Build nests them into the whole menu bar, and MainMenu builds that tree
 * once and hands out the same one from then on. The shortcuts are a separate constant array, tied
 * to the menu by command ids alone. A shortcut shown in a menu text is therefore not taken from
 * the array: Ctrl+P and Ctrl+Q are written in both places and must be changed in both.
 */
#include "resources/MainMenu.h"

#include "resources/CommandIds.h"

namespace tavrin {
namespace {

// The braces fill MenuEntry by position (kind, text, id, children), so reordering its fields means
// changing all three helpers.
MenuEntry Cmd(std::string text, int id) {
    return {MenuEntry::Kind::Command, std::move(text), id, {}};
}
// Separators and pop-ups both have id 0, so code looking for a command should check the kind and
// not rely on the id alone.
MenuEntry Sep() {
    return {MenuEntry::Kind::Separator, {}, 0, {}};
}
// Children may be pop-ups themselves, which is how Customers and Reports end up inside View. A
// braced list's elements are copied into the vector, so inner entries are copied once per level;
// that is cheap enough because the tree is built once.
MenuEntry Pop(std::string text, std::vector<MenuEntry> children) {
    return {MenuEntry::Kind::Popup, std::move(text), 0, std::move(children)};
}

// The order written here is the order on screen. In "E&xit\tCtrl+Q" the & makes x the mnemonic,
// and the part after the tab is mere display: it binds no key.
std::vector<MenuEntry> Build() {
    return {
        Pop("&File",
            {
                Cmd("&Backup Inventory", ID_FILE_BACKUP),
                Cmd("&Restore Inventory", ID_FILE_RESTORE),
                Cmd("&Import...", ID_FILE_IMPORT),
                Sep(),
                Cmd("&Export List", ID_FILE_EXPORT),
                Cmd("Export as CS&V...", ID_FILE_EXPORT_CSV),
                Cmd("&Print...\tCtrl+P", ID_FILE_PRINT),
                Cmd("Print Pre&view", ID_FILE_PRINT_PREVIEW),
                Cmd("P&rint Setup...", ID_FILE_PRINT_SETUP),
                Cmd("&Custom Print Setup...", ID_FILE_CUSTOM_PRINT),
                Sep(),
                Cmd("E&xit\tCtrl+Q", ID_APP_EXIT),
            }),
        Pop("&View",
            {
                Cmd("&Vendor List", ID_VIEW_VENDORS),
                Cmd("&Item List", ID_VIEW_ITEMS),
                Cmd("&Activity List", ID_VIEW_ACTIVITIES),
                Cmd("Re&order List", ID_VIEW_REORDER),
                Pop("&Customers",
                    {
                        Cmd("&Customer List", ID_VIEW_CUSTOMERS),
                        Cmd("Customer &Purchases", ID_CUSTOMER_PURCHASES),
                    }),
                Pop("&Reports",
                    {
                        Cmd("&Individual Item Report", ID_VIEW_ITEM_REPORT),
                        Cmd("&Whole Inventory Report", ID_VIEW_INVENTORY_REPORT),
                        Cmd("&Sales and Stock", ID_VIEW_SALES_REPORT),
                    }),
                Sep(),
                Cmd("&Toolbars...", ID_VIEW_TOOLBARS),
            }),
        Pop("Ve&ndor",
            {
                Cmd("&Add Vendor", ID_VENDOR_ADD),
                Cmd("&Modify Vendor", ID_VENDOR_MODIFY),
                Cmd("&Remove Vendor", ID_VENDOR_REMOVE),
                Cmd("Vendor &Details", ID_VENDOR_DETAILS),
                Cmd("S&ort Vendors", ID_VENDOR_SORT),
                Cmd("Searc&h For Vendor", ID_VENDOR_SEARCH),
                Cmd("&Query Vendors", ID_VENDOR_QUERY),
                Cmd("&Show All Vendors", ID_VENDOR_SHOW_ALL),
            }),
        Pop("&Item",
            {
                Cmd("&Add Item", ID_ITEM_ADD),
                Cmd("Remove A&ll", ID_ITEM_REMOVE_ALL),
                Cmd("&Modify Item", ID_ITEM_MODIFY),
                Cmd("&Remove Item", ID_ITEM_REMOVE),
                Cmd("Item &Details", ID_ITEM_DETAILS),
                Cmd("So&rt Items", ID_ITEM_SORT),
                Cmd("Searc&h For Item", ID_ITEM_SEARCH),
                Cmd("&Query Items", ID_ITEM_QUERY),
                Cmd("&Show All Items", ID_ITEM_SHOW_ALL),
            }),
        Pop("&Activities",
            {
                Cmd("&Sold Items", ID_ACTIVITY_SOLD),
                Pop("&Order Items",
                    {
                        Cmd("&Place Order", ID_ACTIVITY_PLACE_ORDER),
                        Cmd("Place &Auto Order", ID_ACTIVITY_PLACE_AUTO_ORDER),
                    }),
                Pop("&Receive Items",
                    {
                        Cmd("&Receive Order", ID_ACTIVITY_RECEIVE_ORDER),
                        Cmd("Receive &Auto Order", ID_ACTIVITY_RECEIVE_AUTO_ORDER),
                    }),
                Cmd("Sort Activities", ID_ACTIVITY_SORT),
                Cmd("&Query Activites", ID_ACTIVITY_QUERY),
                Cmd("Show &All Activities", ID_ACTIVITY_SHOW_ALL),
                Cmd("Remo&ve Activity", ID_ACTIVITY_REMOVE),
                Cmd("&Purge Activities", ID_ACTIVITY_PURGE),
            }),
        Pop("&Customer",
            {
                Cmd("&Add Customer", ID_CUSTOMER_ADD),
                Cmd("&Modify Customer", ID_CUSTOMER_MODIFY),
                Cmd("&Sort Customers", ID_CUSTOMER_SORT),
                Cmd("&Rebuild Customers", ID_CUSTOMER_REBUILD),
            }),
        Pop("&Help",
            {
                Cmd("&Getting Started...", ID_HELP_GETTING_STARTED),
                Cmd("&Manual...", ID_HELP_MANUAL),
                Sep(),
                Cmd("&About Tallyvane...", ID_APP_ABOUT),
            }),
    };
}

// One command may have several keys: Undo answers to Ctrl+Z and Alt+Backspace. Apart from Print
// and Exit, the commands here have no entry in the menu above, so removing a row takes away the
// one way this data offers to reach them.
constexpr Accelerator kAccelerators[] = {
    {"Ctrl+N", ID_FILE_NEW},       {"Ctrl+O", ID_FILE_OPEN},
    {"Ctrl+S", ID_FILE_SAVE},      {"Ctrl+P", ID_FILE_PRINT},
    {"Ctrl+Z", ID_EDIT_UNDO},      {"Alt+Backspace", ID_EDIT_UNDO},
    {"Ctrl+X", ID_EDIT_CUT},       {"Shift+Del", ID_EDIT_CUT},
    {"Ctrl+C", ID_EDIT_COPY},      {"Ctrl+Ins", ID_EDIT_COPY},
    {"Ctrl+V", ID_EDIT_PASTE},     {"Shift+Ins", ID_EDIT_PASTE},
    {"F6", ID_NEXT_PANE},          {"Shift+F6", ID_PREV_PANE},
    {"Shift+F1", ID_CONTEXT_HELP}, {"F1", ID_HELP},
    {"Ctrl+Q", ID_APP_EXIT},  // the desktop's key for quitting
};

}  // namespace

const std::vector<MenuEntry>& MainMenu() {
    // Built on the first call and kept until the program ends, so references to entries stay
    // valid. The language makes this first construction safe when threads race for it.
    static const std::vector<MenuEntry> menu = Build();
    return menu;
}

// The span views the constant array without copying it and takes its length from it, so an added
// row needs no count updated. The array lives as long as the program.
std::span<const Accelerator> MainAccelerators() {
    return kAccelerators;
}

}  // namespace tavrin
