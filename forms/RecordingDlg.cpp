/*
 * Gives the recording forms their opening values and their date check. Opening runs from today's
 * date through the form's defaults to the controls, then the title and, for forms with vendors,
 * the list. SetOrderItem has to come before that, since opening reads the item and the vendors.
 */
#include "forms/RecordingDlg.h"

#include <QComboBox>
#include <QLabel>

#include "data/Clock.h"
#include "data/Dates.h"
#include "data/FixedText.h"
#include "forms/VendorChoice.h"
#include "platform/QtText.h"
#include "resources/ItemTemplates.h"

namespace tavrin {

CRecordingDlg::CRecordingDlg(const DialogTemplate& tmpl, QWidget* parent)
    : CFormDialog(tmpl, parent), item_(ZeroRecord<ItemRecord>()) {}

void CRecordingDlg::OnInitDialog() {
    date_ = FormatEntryDate(Clock::Now());
    SetDefaults();
    CFormDialog::OnInitDialog();
    if (auto* title = ControlAs<QLabel>(recording_ids::kItemName)) {
        title->setText(ToQString(FieldText(item_.itemName)));
    }
}

void CRecordingDlg::ExchangeDate(DataExchange& dx) {
    dx.Text(recording_ids::kDate, date_);
    std::time_t date = 0;
    // Checks the shortened text, not the whole entry, so what is validated is what gets stored.
    if (dx.SaveAndValidate() && !dx.Failed() && ParseDate(StoredDate(), date) == kNotDone) {
        dx.Fail(recording_ids::kDate, "Enter the date as month/day/year, for example 01/31/1996.");
    }
}

std::string CRecordingDlg::StoredDate() const {
    return date_.substr(0, kDateCapacity - 1);
}

void COrderFormDlg::SetOrderItem(const ItemRecord& item, std::span<const VendorRecord> vendors) {
    item_ = item;
    vendors_.assign(vendors.begin(), vendors.end());
}

void COrderFormDlg::OnInitDialog() {
    CRecordingDlg::OnInitDialog();
    // Filled after the base call has loaded the controls, so the preselected vendor is what stays
    // showing.
    FillVendorList(ControlAs<QComboBox>(recording_ids::kVendor), vendors_,
                   FieldText(item_.primaryVendor));
}

void COrderFormDlg::ExchangeVendor(DataExchange& dx) {
    dx.ComboText(recording_ids::kVendor, vendor_);
}

}  // namespace tavrin
