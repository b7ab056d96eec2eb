// The program's command ids: what a menu item, a toolbar button or an
// accelerator sends, and what a view or the frame handles. One table for the
// shell and the views, so a command has the same number wherever it is routed.
//
// Menu items and toolbar buttons of the same command carry different ids (the
// toolbar's are the *_TB ones); both reach the same handler. The numbers of
// the framework's standard commands (file, edit, help, about, exit) are the
// ones the original resource files use.
#pragma once

namespace tavrin {

enum CommandId : int {
    // Not on any menu or button: toggles the vendor bar.
    ID_VIEW_VENDORBAR = 103,

    // File.
    ID_FILE_BACKUP_TB = 32771,
    ID_FILE_BACKUP = 32772,
    ID_FILE_RESTORE_TB = 32845,
    ID_FILE_RESTORE = 32847,
    ID_FILE_CUSTOM_PRINT = 32850,
    ID_FILE_EXPORT = 32851,
    ID_FILE_IMPORT = 32870,
    ID_FILE_EXPORT_CSV = 32871,
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE = 57603,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_PREVIEW = 57609,

    // Edit (accelerators only).
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_UNDO = 57643,

    // View.
    ID_VIEW_ITEMS = 32776,
    ID_VIEW_VENDORS = 32777,
    ID_VIEW_ITEM_REPORT = 32823,
    ID_VIEW_INVENTORY_REPORT = 32824,
    ID_VIEW_ACTIVITIES = 32830,
    ID_VIEW_TOOLBARS = 32848,
    ID_VIEW_CUSTOMERS = 32852,
    ID_CUSTOMER_PURCHASES = 32859,
    ID_VIEW_SALES_REPORT = 32890,
    ID_VIEW_REORDER = 32891,

    // Vendor.
    ID_VENDOR_ADD = 32784,
    ID_VENDOR_REMOVE = 32785,
    ID_VENDOR_MODIFY = 32786,
    ID_VENDOR_DETAILS = 32787,
    ID_VENDOR_QUERY = 32788,
    ID_VENDOR_SHOW_ALL = 32789,
    ID_VENDOR_SORT = 32799,
    ID_VENDOR_SEARCH = 32800,
    ID_VENDOR_ADD_TB = 32793,
    ID_VENDOR_REMOVE_TB = 32795,
    ID_VENDOR_QUERY_TB = 32796,
    ID_VENDOR_MODIFY_TB = 32798,
    ID_VENDOR_SEARCH_TB = 32801,
    ID_VENDOR_SORT_TB = 32802,
    ID_VENDOR_DETAILS_TB = 32825,

    // Item.
    ID_ITEM_ADD = 32781,
    ID_ITEM_REMOVE = 32782,
    ID_ITEM_REMOVE_ALL = 32783,
    ID_ITEM_DETAILS = 32813,
    ID_ITEM_SORT = 32814,
    ID_ITEM_SEARCH = 32816,
    ID_ITEM_MODIFY = 32817,
    ID_ITEM_QUERY = 32818,
    ID_ITEM_SHOW_ALL = 32819,
    ID_ITEM_DETAILS_TB = 32805,
    ID_ITEM_ADD_TB = 32806,
    ID_ITEM_REMOVE_TB = 32807,
    ID_ITEM_MODIFY_TB = 32808,
    ID_ITEM_QUERY_TB = 32809,
    ID_ITEM_SORT_TB = 32811,
    ID_ITEM_SEARCH_TB = 32812,

    // Activities.
    ID_ACTIVITY_PLACE_ORDER = 32778,
    ID_ACTIVITY_RECEIVE_ORDER = 32779,
    ID_ACTIVITY_SOLD = 32780,
    ID_ACTIVITY_PLACE_AUTO_ORDER = 32821,
    ID_ACTIVITY_RECEIVE_AUTO_ORDER = 32822,
    ID_ACTIVITY_PURGE = 32833,
    ID_ACTIVITY_QUERY = 32834,
    ID_ACTIVITY_SHOW_ALL = 32835,
    ID_ACTIVITY_SORT = 32846,
    ID_ACTIVITY_REMOVE = 32861,
    ID_ACTIVITY_SORT_TB = 32841,

    // Customer.
    ID_CUSTOMER_MODIFY = 32853,
    ID_CUSTOMER_REBUILD = 32854,
    ID_CUSTOMER_SORT = 32855,
    ID_CUSTOMER_ADD = 32858,

    // Help and the application.
    ID_HELP_GETTING_STARTED = 32849,
    ID_HELP_MANUAL = 32860,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_HELP_FINDER = 57667,
    ID_CONTEXT_HELP = 57669,
    ID_HELP = 57670,
    ID_DEFAULT_HELP = 57671,
    ID_NEXT_PANE = 57680,
    ID_PREV_PANE = 57681,
};

}  // namespace tavrin
