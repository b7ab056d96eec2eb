/*
 * Fills and reads the item form from one table of boxes, each tied to a text of `item`, a length
 * limit and a flag for numbers. SetVendorList has to run before the form opens, because
 * OnInitDialog builds both vendor lists from the stored copy. OK and "&Next" both save through
 * DoDataExchange, and "&Next" also leaves a flag for the creator.
 */
#include "forms/AddItemDlg.h"

#include <QComboBox>
#include <QPushButton>

#include "forms/VendorChoice.h"
#include "platform/MessageBox.h"
#include "resources/ItemTemplates.h"

namespace tavrin {

namespace {
constexpr int kNumberChars = 8;
constexpr int kVendorChars = 30;
}  // namespace

CAddItemDlg::CAddItemDlg(QWidget* parent) : CFormDialog(AddItemDialogTemplate(), parent) {
    if (auto* next = ControlAs<QPushButton>(item_ids::kNext)) {
        connect(next, &QPushButton::clicked, this, [this] { OnNext(); });
    }
}

// The two names go into `item` even when the result is 1, so assigning a whole `item` afterwards
// replaces them. An empty array with a non-null address counts as given and returns 0.
int CAddItemDlg::SetVendorList(std::span<const VendorRecord> vendors,
                               std::string_view primaryVendor, std::string_view secondaryVendor) {
    item.primaryVendor = std::string(primaryVendor);
    item.secondaryVendor = std::string(secondaryVendor);
    if (vendors.data() == nullptr) {
        return 1;
    }
    vendors_.assign(vendors.begin(), vendors.end());
    return 0;
}

void CAddItemDlg::DoDataExchange(DataExchange& dx) {
    CFormDialog::DoDataExchange(dx);
    using namespace item_ids;
    // Declared order: the first box that refuses is the one reported.
    struct Box {
        int id;
        std::string ItemTexts::*text;
        int maxChars;
        bool number;
    };
    static constexpr Box kBoxes[] = {
        {kCost, &ItemTexts::cost, kNumberChars, true},
        {kDescription, &ItemTexts::description, 49, false},
        {kName, &ItemTexts::itemName, 15, false},
        {kNumber, &ItemTexts::itemNumber, 19, false},
        {kBaseQuantity, &ItemTexts::baseQuantity, kNumberChars, true},
        {kReorderLevel, &ItemTexts::reorderLevel, kNumberChars, true},
        {kReorderQuantity, &ItemTexts::reorderQuantity, kNumberChars, true},
        {kSellingPrice, &ItemTexts::sellingPrice, kNumberChars, true},
        {kPrimaryVendor, &ItemTexts::primaryVendor, kVendorChars, false},
        {kSecondaryVendor, &ItemTexts::secondaryVendor, kVendorChars, false},
    };
    // A box is exchanged before it is checked, so after a refusal `item` already holds the boxes
    // read so far, while later ones keep their old texts.
    for (const Box& box : kBoxes) {
        if (dx.Failed()) {
            return;
        }
        dx.Text(box.id, item.*box.text);
        dx.MaxChars(item.*box.text, box.maxChars);
        if (box.number) {
            dx.Number(item.*box.text);
        }
    }
}

void CAddItemDlg::OnInitDialog() {
    CFormDialog::OnInitDialog();
    using namespace item_ids;
    auto* primary = ControlAs<QComboBox>(kPrimaryVendor);
    auto* secondary = ControlAs<QComboBox>(kSecondaryVendor);
    // The vendor is selected only once the lists have entries: by the item's names when modifying,
    // otherwise the first entry, or -1 when a list is empty.
    AddVendorNames(primary, secondary, vendors_);
    if (modifyFlag) {
        setWindowTitle(QStringLiteral("Modify Item Information"));
        SelectByPrefix(primary, item.primaryVendor);
        SelectByPrefix(secondary, item.secondaryVendor);
        ControlAs<QPushButton>(kNext)->setEnabled(false);
    } else {
        primary->setCurrentIndex(primary->count() > 0 ? 0 : -1);
        secondary->setCurrentIndex(secondary->count() > 0 ? 0 : -1);
    }
}

void CAddItemDlg::OnNext() {
    // Only a form that closes asks for the next one: a refused "&Next"
    // followed by OK ends the run.
    if (!UpdateData(true)) {
        return;
    }
    nextFlag = 1;
    // done() closes the form without going through accept(), as UpdateData has already read and
    // checked the boxes.
    done(MsgResult::Ok);
}

}  // namespace tavrin
