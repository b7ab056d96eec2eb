/*
 * Maps a command id to its text and cuts that text into a status-bar prompt and a tool tip. One
 * constant table holds both halves as a single string joined by a line break, so CommandPrompt and
 * CommandTip each call CommandString for the lookup and then split what comes back. The lookup is
 * a binary search, so the table must stay ordered by id. Nothing is allocated or copied: the views
 * returned point into string literals, which live as long as the program. An unknown id gives an
 * empty view from all three functions.
 */
#include "resources/StringTexts.h"

#include <algorithm>
#include <iterator>

#include "resources/CommandIds.h"

namespace tavrin {
namespace {

struct StringText {
    int id;
    // Text without a line break is a prompt with no tip, as for ID_ITEM_ADD.
    std::string_view text;
};

// Sorted by id.
constexpr StringText kStrings[] = {
    {ID_VIEW_VENDORBAR, "Show or hide VendorBar\nToggle VendorBar"},
    {ID_FILE_BACKUP_TB, "Back up the whole inventory to a file.\nBackup inventory"},
    {ID_FILE_BACKUP, "Back up the whole inventory to a file."},
    {ID_VIEW_ITEMS, "Show the inventory item list.\nItem list"},
    {ID_VIEW_VENDORS, "Show the vendor list.\nVendor list"},
    {ID_ACTIVITY_PLACE_ORDER, "Place and order\n Place Order"},
    {ID_ACTIVITY_RECEIVE_ORDER, "Record items from order received.\nReceived Items"},
    {ID_ACTIVITY_SOLD, "Record items that have been sold.\nSold Items"},
    {ID_ITEM_ADD, "Add an item to the inventory."},
    {ID_ITEM_REMOVE, "Remove an item from the inventory."},
    {ID_VENDOR_ADD, "Add a vendor."},
    {ID_VENDOR_REMOVE, "Remove a venndor."},
    {ID_VENDOR_MODIFY, "Modify current vendor information"},
    {ID_VENDOR_DETAILS, "View a vendor's detailed information."},
    {ID_VENDOR_QUERY, "Query for vendors with specific information."},
    {ID_VENDOR_SHOW_ALL, "Show all the vendors."},
    {ID_VENDOR_ADD_TB, "Add to vendor to list.\nAdd vendor"},
    {ID_VENDOR_REMOVE_TB, "Remove vendor from list.\n Remove vendor"},
    {ID_VENDOR_QUERY_TB, "Query vendors for specific criteria.\n Query vendors"},
    {ID_VENDOR_MODIFY_TB, "Edit the current vendor information.\n Edit vendor"},
    {ID_VENDOR_SORT, "Sort the vendors in the list."},
    {ID_VENDOR_SEARCH, "Search for a vendor in the list."},
    {ID_VENDOR_SEARCH_TB, "Search for vendor in the list.\n Search vendors"},
    {ID_VENDOR_SORT_TB, "Sort the vendor list.\n Sort vendors"},
    {ID_ITEM_DETAILS_TB, "View inventory item details.\n Item details"},
    {ID_ITEM_ADD_TB, "Add an inventory item to the list.\n Add item"},
    {ID_ITEM_REMOVE_TB, "Remove an inventory item from the list.\n Remove item"},
    {ID_ITEM_MODIFY_TB, "Edit the currently selected item in the list.\n Edit item"},
    {ID_ITEM_QUERY_TB, "Query inventory items in list for specific criteria.\n Query items"},
    {ID_ITEM_SORT_TB, "Sort the inventory items in the list.\n Sort items"},
    {ID_ITEM_SEARCH_TB, "Search for an item in the list.\n Search items"},
    {ID_ITEM_DETAILS, "View selected item's detailed information."},
    {ID_ITEM_SORT, "Sort item in the item list."},
    {ID_ITEM_SEARCH, "Search for an inventory item in the list."},
    {ID_ITEM_MODIFY, "Modify current item information."},
    {ID_ITEM_QUERY, "Query inventory items for specific criteria."},
    {ID_ITEM_SHOW_ALL, "Show all inventory items."},
    {ID_ACTIVITY_PLACE_AUTO_ORDER, "Automatically place an order for all selected items."},
    {ID_ACTIVITY_RECEIVE_AUTO_ORDER,
     "Automatically receive ordered quantities for all selected items."},
    {ID_VIEW_ITEM_REPORT, "View single item report.\nItem report"},
    {ID_VIEW_INVENTORY_REPORT, "View whole inventory report.\nInventory report"},
    {ID_VENDOR_DETAILS_TB, "View vendor details\n Vendor details"},
    {ID_VIEW_ACTIVITIES, "Show the inventory activity list.\nActivity list"},
    {ID_ACTIVITY_PURGE, "Remove every activity older than a date.\nPurge activities"},
    {ID_ACTIVITY_QUERY, "Query activities for specific criteria.\nQuery activities"},
    {ID_ACTIVITY_SHOW_ALL, "Show all activities."},
    {ID_ACTIVITY_SORT_TB, "Sort Activity List"},
    {ID_FILE_RESTORE_TB, "Restore the whole inventory from a backup file.\nRestore inventory"},
    {ID_ACTIVITY_SORT, "Sort the activities in the list."},
    {ID_FILE_RESTORE, "Restore the whole inventory from a backup file."},
    {ID_VIEW_TOOLBARS, "Show or hide toolbars"},
    {ID_HELP_GETTING_STARTED, "Open the getting-started guide."},
    {ID_FILE_CUSTOM_PRINT, "Setup necessary parameters for printing listed information."},
    {ID_FILE_EXPORT, "Export the current list to an ASCII text file."},
    {ID_VIEW_CUSTOMERS, "Show the customer list.\nCustomer list"},
    {ID_CUSTOMER_MODIFY, "Modify the selected customer.\nModify customer"},
    {ID_CUSTOMER_REBUILD, "Rebuild the customer list from the recorded sales.\nRebuild customers"},
    {ID_CUSTOMER_SORT, "Sort the customers in the list.\nSort customers"},
    {ID_CUSTOMER_ADD, "Add a customer.\nAdd customer"},
    {ID_CUSTOMER_PURCHASES, "Show the purchases of the selected customer."},
    {ID_HELP_MANUAL, "Open the manual."},
    {ID_ACTIVITY_REMOVE, "Remove the selected activity.\nRemove activity"},
    {ID_FILE_IMPORT, "Import vendors, items or customers from a CSV file."},
    {ID_FILE_EXPORT_CSV, "Export the current list as a CSV file for a spreadsheet."},
    {ID_VIEW_SALES_REPORT,
     "Chart the sales and stock of the selected item, or of the whole inventory.\nSales and "
     "stock"},
    {ID_VIEW_REORDER, "Show the items to reorder now.\nReorder list"},
    {ID_FILE_NEW, "Start a new document\nNew"},
    {ID_FILE_OPEN, "Open a document\nOpen"},
    {ID_FILE_SAVE, "Save the document\nSave"},
    {ID_FILE_PRINT_SETUP, "Choose the printer and its options\nPrint Setup"},
    {ID_FILE_PRINT, "Print the active document\nPrint"},
    {ID_FILE_PRINT_PREVIEW, "Display full pages\nPrint Preview"},
    {ID_EDIT_COPY, "Copy the selection to the clipboard\nCopy"},
    {ID_EDIT_CUT, "Cut the selection to the clipboard\nCut"},
    {ID_EDIT_PASTE, "Insert the clipboard's contents\nPaste"},
    {ID_EDIT_UNDO, "Undo the last action\nUndo"},
    {ID_APP_ABOUT, "Show the program's name and version\nAbout"},
    {ID_APP_EXIT, "Save the inventory and quit the program\nExit"},
    {ID_HELP_FINDER, "Open the manual\nHelp"},
    {ID_CONTEXT_HELP, "Open the manual\nHelp"},
    {ID_HELP, "Open the manual\nHelp"},
    {ID_DEFAULT_HELP, "Open the manual\nHelp"},
    {ID_NEXT_PANE, "Switch to the next window pane\nNext Pane"},
    {ID_PREV_PANE, "Switch back to the previous window pane\nPrevious Pane"},
};

// Ids are compared by value, so a new entry goes where its number falls, not beside its namesakes:
// ID_ITEM_MODIFY stands well after ID_ITEM_REMOVE. Out of order, the binary search could miss
// entries that are in the table. Equal neighbours pass this check, since neither is less than the
// other; the search would then find the first of them and never the second.
static_assert(std::is_sorted(std::begin(kStrings), std::end(kStrings),
                             [](const StringText& a, const StringText& b) { return a.id < b.id; }));

}  // namespace

std::string_view CommandString(int id) {
    // Finds the first entry whose id is not below the key. The comparison takes an entry and a
    // plain int, so no StringText has to be made for the key.
    auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                               [](const StringText& s, int key) { return s.id < key; });
    // An absent id lands on the next larger entry, or on the end when it is above them all. The
    // end test comes first because the end iterator must not be dereferenced.
    return it != std::end(kStrings) && it->id == id ? it->text : std::string_view{};
}

std::string_view CommandPrompt(int id) {
    std::string_view text = CommandString(id);
    // Without a break, find gives npos and substr clamps the count, so the whole text is the
    // prompt; an empty text stays empty. The view isn't null-terminated where it ends: reading
    // data() as a C string would run on into the tip.
    return text.substr(0, text.find('\n'));
}

std::string_view CommandTip(int id) {
    std::string_view text = CommandString(id);
    std::size_t br = text.find('\n');
    // npos is handled apart because npos + 1 wraps to 0 and would return the prompt as the tip.
    // For ID_FILE_NEW the break is at 20, so the tip starts at 21 and is "New". A break at the
    // very end would make br + 1 equal the size, which substr accepts and answers with an empty
    // view.
    return br == std::string_view::npos ? std::string_view{} : text.substr(br + 1);
}

}  // namespace tavrin
