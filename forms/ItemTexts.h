// The texts of an item as the item forms hold them, and the copies between
// them and ItemRecord.
//
// Plain values: the entry form keeps one ItemTexts, its creator fills it from
// the item of the selected row and builds a record from it after OK. Numbers
// are texts here; the form has made sure they read as numbers.
#pragma once

#include <string>

#include "data/Records.h"

namespace tavrin {

struct ItemTexts {
    std::string itemName;
    std::string itemNumber;
    std::string description;
    std::string primaryVendor;
    std::string secondaryVendor;
    std::string cost;
    std::string sellingPrice;
    std::string baseQuantity;
    std::string reorderQuantity;
    std::string reorderLevel;
};

// The item as the entry form shows it for a change: the texts as they are,
// the five numbers with "%.2lf".
ItemTexts ItemTextsForChange(const ItemRecord& item);
// A zero-filled record with each text cut to its field, the numbers read in
// the C locale, the stock equal to the quantity first stocked and nothing on
// order or sold.
ItemRecord ItemRecordFromTexts(const ItemTexts& texts);

// The ten texts of the details form.
struct ItemDetailTexts {
    std::string itemName;
    std::string itemNumber;
    std::string primaryVendor;
    std::string secondaryVendor;
    std::string cost;
    std::string sellingPrice;
    std::string quantityInStock;
    std::string reorderLevel;
    std::string reorderQuantity;
    std::string description;
};

// The texts as they are, the five numbers with "%.2lf".
ItemDetailTexts ItemDetailTextsFromRecord(const ItemRecord& item);

}  // namespace tavrin
