// The query and search rule that vendors and items share: a record matches
// when at least one criterion field is non-empty and every non-empty one
// matches the record's field, either in full or as a prefix, ignoring case.
#pragma once

#include <cstddef>
#include <span>

namespace tavrin {

enum class MatchRule {
    kExact,   // the whole field, _stricmp meaning (queries, vendor search)
    kPrefix,  // the criterion begins the field, _strnicmp meaning (item search)
};

// A text field of a record: its byte offset and width.
struct TextFieldRef {
    std::size_t offset;
    std::size_t width;
};

// true when any of `fields` is non-empty in `criteria`.
bool HasCriterion(const void* criteria, std::span<const TextFieldRef> fields);

// `record` and `criteria` are records of the same type that `fields` describe.
bool MatchesCriteria(const void* record, const void* criteria, std::span<const TextFieldRef> fields,
                     MatchRule rule);

// A record from a caller may lack a terminator in a field; such a field is
// cut to its capacity (width less one). A terminated field keeps every byte,
// those after its terminator included.
void TerminateFields(void* record, std::span<const TextFieldRef> fields);

}  // namespace tavrin
