// Templates of the customer forms. Positions and sizes are dialog units; the
// controls are listed in tab order, labels after the boxes they name.
#include "resources/CustomerTemplates.h"

namespace tavrin {

namespace {

using namespace ctl;
using namespace customer_ids;

// The add and modify forms differ in id, caption and height only.
DialogTemplate MakeEntryTemplate(int id, const char* caption, int cy) {
    std::vector<ControlTemplate> c{
        Frame(5, 10, 225, 90),
        Edit(kLastName, 50, 15, 65, 14),
        Edit(kFirstName, 156, 15, 69, 14),
        Edit(kPhone, 50, 35, 75, 14),
        Edit(kStreet, 50, 55, 110, 14),
        Edit(kCity, 30, 75, 60, 14),
        Edit(kState, 120, 75, 25, 14),
        Edit(kZip, 170, 75, 50, 14),
        DefaultButton(kIdOk, "OK", 50, 105, 50, 14),
        Button(kIdCancel, "Cancel", 130, 105, 50, 14),
        // The labels sit a little left of where they were drawn for a
        // narrower font, so that each text ends a character clear of its
        // box; those of the first column line up.
        Label("Last Name", 10, 16, 36, 8),
        Label("First Name", 116, 16, 36, 8),
        Label("Phone", 10, 35, 36, 8),
        Label("Street", 10, 56, 36, 8),
        Label("City", 10, 75, 16, 8),
        Label("State", 98, 75, 19, 8),
        Label("ZIP", 153, 75, 14, 8),
    };
    return DialogTemplate{id, caption, 237, cy, {}, DlgStyle::Modal, std::move(c)};
}

}  // namespace

const DialogTemplate& AddCustomerDialogTemplate() {
    static const DialogTemplate t = MakeEntryTemplate(kAddCustomerDialogId, "Add Customer", 126);
    return t;
}

const DialogTemplate& ModifyCustomerDialogTemplate() {
    static const DialogTemplate t =
        MakeEntryTemplate(kModifyCustomerDialogId, "Modify Customer Information", 130);
    return t;
}

const DialogTemplate& CustomerSortDialogTemplate() {
    static const DialogTemplate t{
        kCustomerSortDialogId,
        "Sort Customers",
        152,
        141,
        {},
        DlgStyle::Modal,
        {
            Frame(15, 15, 120, 95),
            Label("Select a category to sort by :", 25, 20, 93, 8),
            Radio(kSortByLastName, "Last Name", 50, 35, 60, 10,
                  CtlStyle::TabStop | CtlStyle::Group),
            Radio(kSortByFirstName, "First Name", 50, 45, 60, 10),
            Radio(kSortByStreet, "Street", 50, 55, 60, 10),
            Radio(kSortByCity, "City", 50, 65, 60, 10),
            Radio(kSortByState, "State", 50, 75, 60, 10),
            Radio(kSortByZip, "Zip", 50, 85, 60, 10),
            Radio(kSortByPhone, "Phone", 50, 95, 60, 10),
            DefaultButton(kIdOk, "OK", 15, 115, 50, 14),
            Button(kIdCancel, "Cancel", 85, 115, 50, 14),
        },
    };
    return t;
}

}  // namespace tavrin
