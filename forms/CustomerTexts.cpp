#include "forms/CustomerTexts.h"

#include "data/FixedText.h"

namespace tavrin {

namespace {

// Applies `f(recordField, textMember)` to the seven pairs, so the two copies
// below cannot drift apart.
template <typename Record, typename Texts, typename F>
void ForEachField(Record& r, Texts& t, F f) {
    f(r.lastName, t.lastName);
    f(r.firstName, t.firstName);
    f(r.street, t.street);
    f(r.city, t.city);
    f(r.state, t.state);
    f(r.zip, t.zip);
    f(r.phone, t.phone);
}

}  // namespace

CustomerTexts CustomerTextsFromRecord(const CustomerRecord& customer) {
    CustomerTexts texts;
    ForEachField(customer, texts, [](const auto& field, std::string& text) {
        text = std::string(FieldText(field));
    });
    return texts;
}

CustomerRecord CustomerRecordFromTexts(const CustomerTexts& texts) {
    CustomerRecord customer = ZeroRecord<CustomerRecord>();
    ForEachField(customer, texts,
                 [](auto& field, const std::string& text) { SetField(field, text); });
    return customer;
}

}  // namespace tavrin
