/*
 * Orders customers by one text field, ignoring case. The pairwise comparison and the whole-table
 * order pick the field through the same switch, so they agree on what a key means. Both test the
 * key first, because the switch itself would take an unknown one for the phone.
 */
#include "data/CustomerSorting.h"

#include <string_view>

#include "data/FixedText.h"

namespace tavrin {
namespace {

std::string_view CustomerKeyText(const CustomerRecord& c, int key) {
    switch (key) {
        case kCustomerByLastName:
            return FieldText(c.lastName);
        case kCustomerByFirstName:
            return FieldText(c.firstName);
        case kCustomerByStreet:
            return FieldText(c.street);
        case kCustomerByCity:
            return FieldText(c.city);
        case kCustomerByState:
            return FieldText(c.state);
        case kCustomerByZip:
            return FieldText(c.zip);
        default:
            return FieldText(c.phone);
    }
}

}  // namespace

bool IsCustomerSortKey(int key) {
    return key >= kFirstCustomerSortKey && key <= kLastCustomerSortKey;
}

int CompareCustomerKey(const CustomerRecord& a, const CustomerRecord& b, int key) {
    if (!IsCustomerSortKey(key))
        return 0;
    return CompareNoCase(CustomerKeyText(a, key), CustomerKeyText(b, key));
}

std::vector<std::size_t> CustomerOrder(std::span<const CustomerRecord> customers, int key) {
    if (!IsCustomerSortKey(key))
        return {};
    // Views into the customers' own records, in table order, so that a position in the texts is
    // the customer's position too.
    std::vector<std::string_view> texts;
    texts.reserve(customers.size());
    for (const CustomerRecord& c : customers)
        texts.push_back(CustomerKeyText(c, key));
    return NoCaseTextOrder(texts);
}

}  // namespace tavrin
