/*
 * Reads text fields straight from a record's bytes by offset and width, so the same loops serve
 * different record types. The pointers are untyped, so nothing here can check that the field table
 * belongs to the record passed in.
 */
#include "data/Matching.h"

#include <cstring>

#include "data/FixedText.h"

namespace tavrin {
namespace {

std::string_view FieldAt(const void* record, const TextFieldRef& field) {
    return FieldText(static_cast<const char*>(record) + field.offset, field.width);
}

}  // namespace

bool HasCriterion(const void* criteria, std::span<const TextFieldRef> fields) {
    for (const TextFieldRef& field : fields) {
        if (!FieldAt(criteria, field).empty())
            return true;
    }
    return false;
}

bool MatchesCriteria(const void* record, const void* criteria, std::span<const TextFieldRef> fields,
                     MatchRule rule) {
    bool any = false;
    for (const TextFieldRef& field : fields) {
        std::string_view wanted = FieldAt(criteria, field);
        // A blank criterion demands nothing of the record and leaves `any` alone.
        if (wanted.empty())
            continue;
        any = true;
        std::string_view have = FieldAt(record, field);
        bool ok =
            rule == MatchRule::kExact ? EqualNoCase(have, wanted) : StartsWithNoCase(have, wanted);
        if (!ok)
            return false;
    }
    return any;
}

void TerminateFields(void* record, std::span<const TextFieldRef> fields) {
    char* base = static_cast<char*>(record);
    for (const TextFieldRef& field : fields) {
        char* text = base + field.offset;
        // The search stops at the field's width, so an unterminated field is not read into its
        // neighbour. The width must be at least 1, or the index below wraps.
        if (std::memchr(text, 0, field.width) == nullptr)
            text[field.width - 1] = '\0';
    }
}

}  // namespace tavrin
