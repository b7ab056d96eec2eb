/*
 * Converts a vendor record to strings and back, with one list of field pairs driving both
 * directions. The caller's lambda decides which side of a pair is written.
 */
#include "forms/VendorTexts.h"

#include "data/FixedText.h"

namespace tavrin {

namespace {

// Applies `f(recordField, textMember)` to the sixteen pairs, so the two copies
// below cannot drift apart.
template <typename Record, typename Texts, typename F>
void ForEachField(Record& r, Texts& t, F f) {
    // Each pair must name the same field on both sides; a mismatch would still compile, as the
    // texts are all strings. The order of the pairs does not matter.
    f(r.vendorName, t.vendorName);
    f(r.vendorId, t.vendorId);
    f(r.primaryContact, t.primaryContact);
    f(r.primaryPhone, t.primaryPhone);
    f(r.primaryAddress, t.primaryAddress);
    f(r.primaryCity, t.primaryCity);
    f(r.primaryState, t.primaryState);
    f(r.primaryZip, t.primaryZip);
    f(r.primaryFax, t.primaryFax);
    f(r.secondaryContact, t.secondaryContact);
    f(r.secondaryPhone, t.secondaryPhone);
    f(r.secondaryAddress, t.secondaryAddress);
    f(r.secondaryCity, t.secondaryCity);
    f(r.secondaryState, t.secondaryState);
    f(r.secondaryZip, t.secondaryZip);
    f(r.secondaryFax, t.secondaryFax);
}

}  // namespace

VendorTexts VendorTextsFromRecord(const VendorRecord& vendor) {
    VendorTexts texts;
    ForEachField(vendor, texts, [](const auto& field, std::string& text) {
        text = std::string(FieldText(field));
    });
    return texts;
}

VendorRecord VendorRecordFromTexts(const VendorTexts& texts) {
    // Starts from zeroes, so bytes that no pair writes are not left undefined.
    VendorRecord vendor = ZeroRecord<VendorRecord>();
    ForEachField(vendor, texts,
                 [](auto& field, const std::string& text) { SetField(field, text); });
    return vendor;
}

}  // namespace tavrin
