// The sixteen texts of a vendor as the vendor forms hold them, one per field
// of VendorRecord, and the copies between the two.
//
// Plain values: a form keeps one VendorTexts, its creator fills it from the
// record of the selected row and builds a record from it after OK.
#pragma once

#include <string>

#include "data/Records.h"

namespace tavrin {

struct VendorTexts {
    std::string vendorName;
    std::string vendorId;
    std::string primaryContact;
    std::string primaryPhone;
    std::string primaryAddress;
    std::string primaryCity;
    std::string primaryState;
    std::string primaryZip;
    std::string primaryFax;
    std::string secondaryContact;
    std::string secondaryPhone;
    std::string secondaryAddress;
    std::string secondaryCity;
    std::string secondaryState;
    std::string secondaryZip;
    std::string secondaryFax;
};

// Each field's text (at most its width less one characters).
VendorTexts VendorTextsFromRecord(const VendorRecord& vendor);
// A zero-filled record with each text cut to its field's capacity.
VendorRecord VendorRecordFromTexts(const VendorTexts& texts);

}  // namespace tavrin
