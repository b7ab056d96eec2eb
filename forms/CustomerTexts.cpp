#include "forms/CustomerTexts.h"

#include "data/FixedText.h"
#include "data/RecordFields.h"

namespace tavrin {

namespace {

// Applies `f(recordField, textMember)` to each field of the record, so the
// two copies below cannot drift apart, nor miss a field.
template <typename Record, typename Texts, typename F>
void ForEachField(Record& r, Texts& t, F f) {
#define TAVRIN_FIELD_PAIR(RecordType, member, ...) f(r.member, t.member);
    TAVRIN_CUSTOMER_FIELDS(TAVRIN_FIELD_PAIR)
#undef TAVRIN_FIELD_PAIR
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
