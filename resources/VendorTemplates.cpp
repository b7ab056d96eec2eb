// Templates of the vendor forms. Positions and sizes are dialog units; the
// controls are listed in tab order, labels after the controls they name.
#include "resources/VendorTemplates.h"

namespace tavrin {

namespace {

using namespace ctl;
using namespace vendor_ids;

// The field labels of one location column of the entry forms. `x` is where
// the labels start, `zipX` the zip label's own place, `width` the room a label
// has before its box.
void AddLocationLabels(std::vector<ControlTemplate>& controls, int x, int zipX, int zipY, int width,
                       const int (&rows)[6]) {
    // The first five rows are contact, phone, address, city and state; the sixth is the fax, as
    // the zip has a place of its own.
    controls.push_back(Label("Contact", x, rows[0], width, 8));
    controls.push_back(Label("Phone", x, rows[1], width, 8));
    controls.push_back(Label("Address", x, rows[2], width, 8));
    controls.push_back(Label("City", x, rows[3], width, 8));
    controls.push_back(Label("State", x, rows[4], width, 8));
    // Shares the state's line, to the right of the state box. Its width of 14 fits the gap: from
    // 85 it ends at 99, one short of the zip box at 100.
    controls.push_back(Label("Zip", zipX, zipY, 14, 8));
    controls.push_back(Label("Fax", x, rows[5], width, 8));
}

// One location column of the details form: its heading, its labels from `x`
// (`labelCx` wide) and its values from `valueX`, each value static wide
// enough for as many characters as its field holds.
struct DetailsLocation {
    const char* heading;
    // The labels must end before the values begin: the primary column has 10 + 38 = 48 against 50,
    // the secondary 190 + 33 = 223 against 225.
    int x, labelCx, valueX;
    // Control ids, filled by position. All are ints, so two in the wrong order would compile and
    // show values in each other's places.
    int contact, phone, address, city, state, zip, fax;
};

// Heights are fixed here and only the x positions vary, so the two columns line up row by row.
void AddDetailsLocation(std::vector<ControlTemplate>& c, const DetailsLocation& l) {
    constexpr int kTextChars = 24, kStateChars = 4, kZipChars = 14;
    c.push_back(Label(l.heading, l.x, 50, 75, 8));
    c.push_back(Label("Contact", l.x, 60, l.labelCx, 8));
    c.push_back(RecordText(l.contact, l.valueX, 60, 110, 8, kTextChars));
    c.push_back(Label("Phone", l.x, 70, l.labelCx, 8));
    c.push_back(RecordText(l.phone, l.valueX, 70, 110, 8, kTextChars));
    c.push_back(Label("Address", l.x, 85, l.labelCx, 8));
    c.push_back(RecordText(l.address, l.valueX, 85, 110, 8, kTextChars));
    c.push_back(RecordText(l.city, l.valueX, 96, 110, 8, kTextChars));
    c.push_back(RecordText(l.state, l.valueX, 105, 20, 8, kStateChars));
    // On the state's line, 15 units after its 20-unit static. The primary zip runs from 85 to 155,
    // inside a frame that ends at 165.
    c.push_back(RecordText(l.zip, l.valueX + 35, 105, 70, 8, kZipChars));
    c.push_back(Label("Fax", l.x, 120, l.labelCx, 8));
    c.push_back(RecordText(l.fax, l.valueX, 120, 110, 8, kTextChars));
}

// The query and search forms differ only in the prompt, the frames and the
// place of the name and id boxes.
struct CriteriaLayout {
    int id;
    const char* caption;
    int cy;
    const char* prompt;
    int promptX, promptCx;
    // Each row is x, y, width, height; the rows are the name and id frame, the primary location
    // and the secondary location.
    int frames[3][4];
    // Left edge of the name and id boxes. Their labels start 50 units further left and are 49
    // wide: with 127 they run from 77 to 126.
    int nameX;
};

DialogTemplate MakeCriteriaTemplate(const CriteriaLayout& l) {
    std::vector<ControlTemplate> c;
    for (const auto& f : l.frames) {
        c.push_back(Frame(f[0], f[1], f[2], f[3]));
    }
    c.push_back(Label(l.prompt, l.promptX, 10, l.promptCx, 8));
    // From here the order of the pushes is the tab order: name, id, the primary column, the
    // secondary column, then OK and Cancel. A new box has to be pushed at the point where Tab
    // should reach it.
    c.push_back(Edit(kName, l.nameX, 30, 135, 14));
    c.push_back(Edit(kId, l.nameX, 50, 135, 14));
    c.push_back(Edit(kPrimaryContact, 55, 90, 85, 14));
    c.push_back(Edit(kPrimaryPhone, 55, 110, 100, 14));
    c.push_back(Edit(kPrimaryAddress, 55, 130, 100, 14));
    c.push_back(Edit(kPrimaryCity, 55, 150, 100, 14));
    c.push_back(Edit(kPrimaryState, 55, 170, 20, 14));
    c.push_back(Edit(kPrimaryZip, 100, 170, 55, 14));
    c.push_back(Edit(kPrimaryFax, 55, 190, 100, 14));
    c.push_back(Edit(kSecondaryContact, 220, 90, 85, 14));
    c.push_back(Edit(kSecondaryPhone, 220, 110, 100, 14));
    c.push_back(Edit(kSecondaryAddress, 220, 130, 100, 14));
    c.push_back(Edit(kSecondaryCity, 220, 150, 100, 14));
    c.push_back(Edit(kSecondaryState, 220, 170, 20, 14));
    c.push_back(Edit(kSecondaryZip, 265, 170, 55, 14));
    c.push_back(Edit(kSecondaryFax, 220, 190, 100, 14));
    c.push_back(DefaultButton(kIdOk, "OK", 86, 225, 50, 14));
    c.push_back(Button(kIdCancel, "Cancel", 211, 225, 50, 14));
    c.push_back(Label("Vendor Name", l.nameX - 50, 30, 49, 8));
    c.push_back(Label("Vendor ID", l.nameX - 50, 50, 49, 8));
    c.push_back(Label("Primary Location", 20, 80, 70, 8));
    c.push_back(Label("Secondary Location", 187, 80, 75, 8));
    // The same y values as the boxes above, used for both columns. Moving a box means changing its
    // row here too; the zip label's 170 is passed separately.
    const int rows[6] = {90, 110, 130, 150, 170, 190};
    AddLocationLabels(c, 20, 85, 170, 33, rows);
    AddLocationLabels(c, 187, 250, 170, 31, rows);
    return DialogTemplate{l.id, l.caption, 347, l.cy, {}, DlgStyle::Modal, std::move(c)};
}

}  // namespace

const DialogTemplate& AddVendorDialogTemplate() {
    // Built by the lambda on the first call and kept, so later calls return the same object;
    // initialising a function-local static is thread-safe. The lambda allows statements, which the
    // calls to AddLocationLabels need.
    static const DialogTemplate t = [] {
        std::vector<ControlTemplate> c{
            Frame(70, 5, 210, 45),
            Frame(10, 60, 325, 145),
            Edit(kName, 131, 10, 135, 14),
            Edit(kId, 131, 30, 135, 14),
            Label("Primary Vendor", 53, 66, 60, 8),
            Edit(kPrimaryContact, 53, 82, 85, 14),
            Edit(kPrimaryPhone, 53, 100, 100, 14),
            Edit(kPrimaryAddress, 53, 122, 100, 14),
            Edit(kPrimaryCity, 53, 140, 100, 14),
            Edit(kPrimaryState, 53, 162, 20, 14),
            Edit(kPrimaryZip, 98, 162, 55, 14),
            Edit(kPrimaryFax, 53, 180, 100, 14),
            Label("Secondary Vendor", 228, 66, 65, 8),
            Edit(kSecondaryContact, 228, 82, 85, 14),
            Edit(kSecondaryPhone, 228, 100, 100, 14),
            Edit(kSecondaryAddress, 228, 122, 100, 14),
            Edit(kSecondaryCity, 228, 140, 100, 14),
            Edit(kSecondaryState, 229, 162, 20, 14),
            Edit(kSecondaryZip, 273, 161, 55, 14),
            Edit(kSecondaryFax, 228, 180, 100, 14),
            DefaultButton(kIdOk, "OK", 100, 215, 50, 14),
            Button(kIdCancel, "Cancel", 190, 215, 50, 14),
            Label("Vendor Name", 81, 10, 49, 8),
            Label("Vendor ID", 81, 35, 49, 8),
        };
        // Must follow the box heights above. This form has its own spacing, so the rows of the
        // query and search forms don't fit here.
        const int rows[6] = {82, 100, 122, 140, 162, 180};
        AddLocationLabels(c, 18, 83, 162, 33, rows);
        AddLocationLabels(c, 195, 259, 162, 31, rows);
        return DialogTemplate{kAddVendorDialogId, "Add A New Vendor", 347, 241, {},
                              DlgStyle::Modal,    std::move(c)};
    }();
    return t;
}

const DialogTemplate& VendorDetailsDialogTemplate() {
    static const DialogTemplate t = [] {
        // Each value is a static the form fills from its field, wide enough
        // for as many characters as the field holds; a name's '&' is shown as
        // it stands (see RecordText).
        constexpr int kNameChars = 49, kIdChars = 34;
        std::vector<ControlTemplate> c{
            Frame(5, 5, 337, 35),
            Frame(5, 45, 160, 90),
            Frame(180, 45, 160, 90),
            Label("Vendor Name", 40, 10, 55, 8),
            RecordText(kDetailsName, 100, 10, 215, 8, kNameChars),
            Label("Vendor ID", 40, 25, 55, 8),
            RecordText(kDetailsId, 100, 25, 150, 8, kIdChars),
        };
        AddDetailsLocation(
            c, {"Primary Location", 10, 38, 50, kPrimaryContact, kPrimaryPhone, kPrimaryAddress,
                kPrimaryCity, kPrimaryState, kPrimaryZip, kPrimaryFax});
        // Secondary state and zip use ids of their own, because this form gives 1015 and 1016, the
        // numbers of kSecondaryState and kSecondaryZip, to the name and id statics. The usual
        // constants would put two controls with one id on the form.
        AddDetailsLocation(c, {"Secondary Location", 190, 33, 225, kSecondaryContact,
                               kSecondaryPhone, kSecondaryAddress, kSecondaryCity,
                               kDetailsSecondaryState, kDetailsSecondaryZip, kSecondaryFax});
        c.push_back(DefaultButton(kIdOk, "Done", 150, 145, 50, 14));
        return DialogTemplate{kVendorDetailsDialogId, "Vendor Details", 347, 170, {},
                              DlgStyle::Modal,        std::move(c)};
    }();
    return t;
}

const DialogTemplate& VendorQueryDialogTemplate() {
    static const DialogTemplate t = MakeCriteriaTemplate(
        {kVendorQueryDialogId,
         "Vendor Query",
         250,
         "Supply only the information you wish to act as criteria for the query.",
         56,
         235,
         {{51, 5, 245, 65}, {15, 75, 150, 135}, {185, 75, 145, 135}},
         127});
    return t;
}

const DialogTemplate& VendorSearchDialogTemplate() {
    // Besides its id and texts, this differs from the query form in height, in the place of the
    // name boxes and in the third frame, which starts at 180 instead of 185. Both third frames end
    // at 330 (180 + 150 and 185 + 145).
    static const DialogTemplate t = MakeCriteriaTemplate(
        {kVendorSearchDialogId,
         "Vendor Search",
         246,
         "Supply only the information you wish to act as criteria for the search.",
         56,
         235,
         {{51, 5, 245, 65}, {15, 75, 150, 135}, {180, 75, 150, 135}},
         122});
    return t;
}

const DialogTemplate& VendorSortDialogTemplate() {
    // The radios are listed down the left column and then down the right, and that order gives the
    // choices 0 to 5, so primary contact is 2 and primary city 3. The ids don't run in step (1024
    // comes before 1021), so a choice can't be had by subtracting from an id. Group is set on the
    // first radio and again on OK, which bounds the six radios as one run.
    static const DialogTemplate t{
        kVendorSortDialogId,
        "Sort Vendor Information",
        197,
        121,
        {},
        DlgStyle::Modal,
        {
            // The columns leave room for a radio indicator wider than the
            // one the layout was first drawn for.
            Frame(12, 10, 173, 75),
            Label("Select the category to sort by.", 48, 15, 101, 8),
            Radio(kSortByName, "Vendor Name", 20, 35, 72, 10, CtlStyle::TabStop | CtlStyle::Group),
            Radio(kSortById, "Vendor ID", 20, 50, 72, 10),
            Radio(kSortByContact, "Primary Contact", 20, 65, 72, 10),
            Radio(kSortByCity, "Primary City", 102, 35, 78, 10),
            Radio(kSortByState, "Primary State", 102, 50, 78, 10),
            Radio(kSortByZip, "Primary Zip Code", 102, 65, 78, 10),
            DefaultButton(kIdOk, "OK", 30, 95, 50, 14, CtlStyle::TabStop | CtlStyle::Group),
            Button(kIdCancel, "Cancel", 115, 95, 50, 14),
        },
    };
    return t;
}

}  // namespace tavrin
