/*
 * Converts between ItemRecord, with its fixed-width fields and doubles, and the plain strings the
 * item forms edit or show. The two functions that make texts share Amount and Text, so both forms
 * show a value alike.
 */
#include "forms/ItemTexts.h"

#include "data/FixedText.h"

namespace tavrin {

namespace {

// Two decimals: 12.5 becomes "12.50" and 3.14159 becomes "3.14". A record turned into texts and
// back therefore loses any further digits.
std::string Amount(double value) {
    return FormatC("%.2lf", value);
}

// Copies the characters, so the texts do not depend on the record's lifetime.
std::string Text(std::string_view field) {
    return std::string(field);
}

}  // namespace

ItemTexts ItemTextsForChange(const ItemRecord& item) {
    ItemTexts t;
    t.itemName = Text(FieldText(item.itemName));
    t.itemNumber = Text(FieldText(item.itemNumber));
    t.description = Text(FieldText(item.description));
    t.primaryVendor = Text(FieldText(item.primaryVendor));
    t.secondaryVendor = Text(FieldText(item.secondaryVendor));
    t.cost = Amount(item.cost);
    t.sellingPrice = Amount(item.sellingPrice);
    t.baseQuantity = Amount(item.baseQuantity);
    t.reorderQuantity = Amount(item.reorderQuantity);
    t.reorderLevel = Amount(item.reorderLevel);
    return t;
}

ItemRecord ItemRecordFromTexts(const ItemTexts& texts) {
    ItemRecord item = ZeroRecord<ItemRecord>();
    SetField(item.itemName, texts.itemName);
    SetField(item.itemNumber, texts.itemNumber);
    SetField(item.description, texts.description);
    SetField(item.primaryVendor, texts.primaryVendor);
    SetField(item.secondaryVendor, texts.secondaryVendor);
    item.cost = ParseDouble(texts.cost);
    item.sellingPrice = ParseDouble(texts.sellingPrice);
    item.reorderQuantity = ParseDouble(texts.reorderQuantity);
    item.reorderLevel = ParseDouble(texts.reorderLevel);
    item.baseQuantity = ParseDouble(texts.baseQuantity);
    // ItemTexts holds no stock of its own, so a record built here starts with all of its base
    // quantity in stock.
    item.quantityInStock = item.baseQuantity;
    return item;
}

ItemDetailTexts ItemDetailTextsFromRecord(const ItemRecord& item) {
    ItemDetailTexts t;
    t.itemName = Text(FieldText(item.itemName));
    t.itemNumber = Text(FieldText(item.itemNumber));
    t.primaryVendor = Text(FieldText(item.primaryVendor));
    t.secondaryVendor = Text(FieldText(item.secondaryVendor));
    t.cost = Amount(item.cost);
    t.sellingPrice = Amount(item.sellingPrice);
    // Shows the present stock, where the entry form's texts carry the base quantity.
    t.quantityInStock = Amount(item.quantityInStock);
    t.reorderLevel = Amount(item.reorderLevel);
    t.reorderQuantity = Amount(item.reorderQuantity);
    t.description = Text(FieldText(item.description));
    return t;
}

}  // namespace tavrin
