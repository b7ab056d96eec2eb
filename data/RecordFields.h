// The text fields of each record, as offsets and widths: the criteria of the
// queries and searches, and the fields that a record from a caller must have
// terminated.
#pragma once

#include <cstddef>

#include "data/Matching.h"
#include "data/Records.h"

namespace tavrin {

#define TAVRIN_TEXT_FIELD(Record, name)              \
    TextFieldRef {                                   \
        offsetof(Record, name), sizeof(Record::name) \
    }

// Every field of a vendor; all are query criteria.
inline constexpr TextFieldRef kVendorFields[] = {
    TAVRIN_TEXT_FIELD(VendorRecord, vendorName),
    TAVRIN_TEXT_FIELD(VendorRecord, vendorId),
    TAVRIN_TEXT_FIELD(VendorRecord, primaryContact),
    TAVRIN_TEXT_FIELD(VendorRecord, primaryPhone),
    TAVRIN_TEXT_FIELD(VendorRecord, primaryAddress),
    TAVRIN_TEXT_FIELD(VendorRecord, primaryCity),
    TAVRIN_TEXT_FIELD(VendorRecord, primaryState),
    TAVRIN_TEXT_FIELD(VendorRecord, primaryZip),
    TAVRIN_TEXT_FIELD(VendorRecord, primaryFax),
    TAVRIN_TEXT_FIELD(VendorRecord, secondaryContact),
    TAVRIN_TEXT_FIELD(VendorRecord, secondaryPhone),
    TAVRIN_TEXT_FIELD(VendorRecord, secondaryAddress),
    TAVRIN_TEXT_FIELD(VendorRecord, secondaryCity),
    TAVRIN_TEXT_FIELD(VendorRecord, secondaryState),
    TAVRIN_TEXT_FIELD(VendorRecord, secondaryZip),
    TAVRIN_TEXT_FIELD(VendorRecord, secondaryFax),
};

// The item fields that queries and searches use.
inline constexpr TextFieldRef kItemCriteriaFields[] = {
    TAVRIN_TEXT_FIELD(ItemRecord, itemName),
    TAVRIN_TEXT_FIELD(ItemRecord, itemNumber),
    TAVRIN_TEXT_FIELD(ItemRecord, primaryVendor),
    TAVRIN_TEXT_FIELD(ItemRecord, secondaryVendor),
};

inline constexpr TextFieldRef kItemTextFields[] = {
    TAVRIN_TEXT_FIELD(ItemRecord, itemName),        TAVRIN_TEXT_FIELD(ItemRecord, itemNumber),
    TAVRIN_TEXT_FIELD(ItemRecord, description),     TAVRIN_TEXT_FIELD(ItemRecord, primaryVendor),
    TAVRIN_TEXT_FIELD(ItemRecord, secondaryVendor),
};

inline constexpr TextFieldRef kCustomerFields[] = {
    TAVRIN_TEXT_FIELD(CustomerRecord, lastName), TAVRIN_TEXT_FIELD(CustomerRecord, firstName),
    TAVRIN_TEXT_FIELD(CustomerRecord, street),   TAVRIN_TEXT_FIELD(CustomerRecord, city),
    TAVRIN_TEXT_FIELD(CustomerRecord, state),    TAVRIN_TEXT_FIELD(CustomerRecord, zip),
    TAVRIN_TEXT_FIELD(CustomerRecord, phone),
};

#undef TAVRIN_TEXT_FIELD

}  // namespace tavrin
