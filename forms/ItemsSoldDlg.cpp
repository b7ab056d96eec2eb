/*
 * Holds a sale as texts while the form is open and converts it to a SoldActivity at the end.
 * SetSaleItem comes first, because SetDefaults takes price and cost from the item and OnInitDialog
 * fills the name list from the customers. The exchange moves the texts between members and
 * controls and checks them; GetActivity reads the members, so it depends on an exchange that
 * succeeded.
 */
#include "forms/ItemsSoldDlg.h"

#include <QComboBox>
#include <QLineEdit>

#include "data/FixedText.h"
#include "platform/DialogBuilder.h"
#include "platform/QtText.h"
#include "resources/ItemTemplates.h"

namespace tavrin {

using namespace recording_ids;

namespace {

// The characters a zero-terminated field of `width` bytes holds.
constexpr int FieldChars(std::size_t width) {
    // One byte is kept for the terminating zero: a field of 32 bytes takes 31 characters.
    return static_cast<int>(width) - 1;
}

}  // namespace

CItemsSoldDlg::CItemsSoldDlg(QWidget* parent) : CRecordingDlg(ItemsSoldDialogTemplate(), parent) {
    if (auto* names = ControlAs<QComboBox>(kLastName)) {
        // A name typed by hand stays as typed: nothing completes it.
        names->setCompleter(nullptr);
        // `activated` is raised by the user's choice and not by setCurrentIndex, so setting up the
        // list does not fill in a customer.
        connect(names, &QComboBox::activated, this, [this](int index) { OnCustomerPicked(index); });
    }
}

void CItemsSoldDlg::SetSaleItem(const ItemRecord& item, std::span<const CustomerRecord> customers) {
    item_ = item;
    customers_.assign(customers.begin(), customers.end());
}

void CItemsSoldDlg::SetDefaults() {
    price_ = FormatC("%.2lf", item_.sellingPrice);
    cost_ = FormatC("%.2lf", item_.cost);
    // A whole number without decimals, as the Integer check in DoDataExchange expects.
    quantity_ = FormatC("%d", 1);
}

void CItemsSoldDlg::DoDataExchange(DataExchange& dx) {
    CRecordingDlg::DoDataExchange(dx);
    dx.Text(kPrice, price_);
    // Each check directly follows the exchange of the text it judges.
    dx.Number(price_);
    dx.Text(kSoldCost, cost_);
    dx.Number(cost_);
    dx.Text(kSoldQuantity, quantity_);
    dx.Integer(quantity_);
    // Typing stops where the sale's copy of the customer ends, so nothing
    // typed is cut away unseen when the sale is stored.
    using C = CustomerRecord;
    dx.ComboText(kLastName, lastName_);
    dx.MaxChars(lastName_, FieldChars(sizeof C::lastName));
    const struct {
        int id;
        std::string* text;
        int maxChars;
    } boxes[] = {
        {kFirstName, &firstName_, FieldChars(sizeof C::firstName)},
        {kStreet, &street_, FieldChars(sizeof C::street)},
        {kCity, &city_, FieldChars(sizeof C::city)},
        {kState, &state_, FieldChars(sizeof C::state)},
        {kZip, &zip_, FieldChars(sizeof C::zip)},
        {kPhone, &phone_, FieldChars(sizeof C::phone)},
    };
    for (const auto& box : boxes) {
        dx.Text(box.id, *box.text);
        dx.MaxChars(*box.text, box.maxChars);
    }
    ExchangeDate(dx);
}

void CItemsSoldDlg::OnInitDialog() {
    CRecordingDlg::OnInitDialog();
    auto* names = ControlAs<QComboBox>(kLastName);
    // Inserted in the order of customers_, because OnCustomerPicked uses the list index to look up
    // the customer. Sorting the list alone would fill in somebody else's address, and equal last
    // names are told apart by position alone.
    for (const CustomerRecord& customer : customers_) {
        ComboInsertString(names, -1, FieldText(customer.lastName));
    }
    // Filling an empty combo makes its first entry current; this undoes it, so the form opens with
    // no customer named.
    names->setCurrentIndex(-1);
    names->setEditText(QString());
}

void CItemsSoldDlg::OnCustomerPicked(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= customers_.size()) {
        return;
    }
    const CustomerRecord& customer = customers_[static_cast<std::size_t>(index)];
    const struct {
        int id;
        std::string_view text;
    } fills[] = {
        {kFirstName, FieldText(customer.firstName)},
        {kStreet, FieldText(customer.street)},
        {kCity, FieldText(customer.city)},
        {kState, FieldText(customer.state)},
        {kZip, FieldText(customer.zip)},
        {kPhone, FieldText(customer.phone)},
    };
    // Overwrites all six boxes, so nothing typed for another customer is left among the picked
    // one's data.
    for (const auto& fill : fills) {
        ControlAs<QLineEdit>(fill.id)->setText(ToQString(fill.text));
    }
    ControlAs<QComboBox>(kLastName)->setEditText(ToQString(FieldText(customer.lastName)));
}

void CItemsSoldDlg::GetActivity(SoldActivity& body, std::string& date) const {
    // Zeroed first, so whatever is not set below is zero and not left over from the caller's
    // record.
    body = ZeroRecord<SoldActivity>();
    body.price = ParseDouble(price_);
    body.cost = ParseDouble(cost_);
    // Read as a whole number, then widened because the activity stores quantities as double.
    body.quantity = static_cast<double>(ParseLong(quantity_));
    CustomerRecord& c = body.customer;
    SetField(c.lastName, lastName_);
    SetField(c.firstName, firstName_);
    SetField(c.street, street_);
    SetField(c.city, city_);
    SetField(c.state, state_);
    SetField(c.zip, zip_);
    SetField(c.phone, phone_);
    date = StoredDate();
}

}  // namespace tavrin
