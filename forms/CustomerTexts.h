// The seven texts of a customer as the customer forms hold them, one per
// field of CustomerRecord, and the copies between the two.
//
// Plain values: a form keeps one CustomerTexts, its creator fills it from the
// selected customer and builds a record from it after OK.
#pragma once

#include <string>

#include "data/Records.h"

namespace tavrin {

// In the order the forms exchange and check them.
struct CustomerTexts {
    std::string city;
    std::string firstName;
    std::string lastName;
    std::string phone;
    std::string state;
    std::string street;
    std::string zip;
};

// Each field's whole text (a street from a sale may be longer than the forms
// let one type).
CustomerTexts CustomerTextsFromRecord(const CustomerRecord& customer);
// A zero-filled record with each text cut to its field's capacity.
CustomerRecord CustomerRecordFromTexts(const CustomerTexts& texts);

}  // namespace tavrin
