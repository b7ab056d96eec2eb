// Templates of the activity list's forms, in dialog units, in tab order.
#include "resources/ActivityListTemplates.h"

namespace tavrin {

using namespace ctl;
using namespace activity_list_ids;

const DialogTemplate& ActivityQueryDialogTemplate() {
    static const DialogTemplate t{
        kActivityQueryDialogId,
        "Query Item Activities",
        202,
        111,
        {},
        DlgStyle::Modal,
        {
            Frame(5, 15, 190, 65),
            Radio(kQueryByItem, "Item Name", 10, 20, 70, 10, CtlStyle::TabStop | CtlStyle::Group),
            Radio(kQueryByType, "Activity Type", 10, 41, 70, 10),
            Radio(kQueryByDate, "Date Range", 10, 60, 70, 10),
            Combo(kQueryItem, 85, 20, 90, 40,
                  CtlStyle::TabStop | CtlStyle::Group | CtlStyle::DropDownList | CtlStyle::Sort),
            // The entries are the form's own, "ORDERED", "RECEIVED", "SOLD".
            Combo(kQueryType, 85, 41, 65, 45),
            Edit(kQueryFromDate, 85, 60, 45, 14),
            Label("to", 135, 65, 8, 8),
            Edit(kQueryToDate, 145, 60, 45, 14),
            DefaultButton(kIdOk, "OK", 40, 85, 50, 14, CtlStyle::TabStop | CtlStyle::Group),
            Button(kIdCancel, "Cancel", 105, 85, 50, 14),
        },
    };
    return t;
}

const DialogTemplate& ActivitySortDialogTemplate() {
    static const DialogTemplate t{
        kActivitySortDialogId,
        "Sort Item Activities",
        159,
        111,
        {},
        DlgStyle::Modal,
        {
            Frame(5, 10, 145, 60),
            // Wider than it was drawn, so the whole prompt shows at the dialog
            // font; still inside the frame.
            Label("Sort the activity list by one of the following.", 8, 15, 141, 8),
            Radio(kSortByItem, "Item Name", 44, 29, 80, 10, CtlStyle::TabStop | CtlStyle::Group),
            Radio(kSortByType, "Type of Activity", 44, 39, 80, 10),
            Radio(kSortByDate, "Date of Activity", 44, 49, 80, 10),
            DefaultButton(kIdOk, "OK", 22, 85, 50, 14, CtlStyle::TabStop | CtlStyle::Group),
            Button(kIdCancel, "Cancel", 87, 85, 50, 14),
        },
    };
    return t;
}

}  // namespace tavrin
