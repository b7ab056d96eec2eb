/*
 * Turns a record of any list into its cells by way of one table with an entry per kind. InfoOf
 * finds the entry, and its function pointers lead to the cell functions of that list.
 * ListRowFormatter prefers the entry's formatter and falls back on strings where there is none.
 */
#include "views/text/ListRecord.h"

#include "views/text/ReorderCells.h"

namespace tavrin {
namespace {

// The functions dereference their pointers unchecked, so a record must have the pointer of its
// kind set; the reorder entry needs both `item` and `reorder`.
constexpr ListKindInfo kLists[] = {
    {ListKind::kVendors, "vendors", &VendorListColumns,
     [](const ListRecord& r) { return VendorRowCells(*r.vendor); },
     [](RowFormatter& f, const ListRecord& r) { return f.Vendor(*r.vendor); }},
    {ListKind::kItems, "items", &ItemListColumns,
     [](const ListRecord& r) { return ItemRowCells(*r.item); },
     [](RowFormatter& f, const ListRecord& r) { return f.Item(*r.item); }},
    {ListKind::kActivities, "activities", &ActivityListColumns,
     [](const ListRecord& r) { return ActivityRowCells(*r.activity, r.allItems); },
     [](RowFormatter& f, const ListRecord& r) { return f.Activity(*r.activity, r.allItems); }},
    {ListKind::kCustomers, "customers", &CustomerListColumns,
     [](const ListRecord& r) { return CustomerRowCells(*r.customer); },
     [](RowFormatter& f, const ListRecord& r) { return f.Customer(*r.customer); }},
    {ListKind::kPurchases, "purchases", &PurchaseListColumns,
     [](const ListRecord& r) { return PurchaseRowCells(*r.activity, r.allItems); },
     [](RowFormatter& f, const ListRecord& r) { return f.Purchase(*r.activity, r.allItems); }},
    {ListKind::kReorder, "reorder", &ReorderListColumns,
     [](const ListRecord& r) { return ReorderRowCells(*r.item, *r.reorder); }, nullptr},
};

}  // namespace

std::span<const ListKindInfo> ListKinds() {
    return kLists;
}

const ListKindInfo& InfoOf(ListKind kind) {
    for (const ListKindInfo& list : kLists) {
        if (list.kind == kind) {
            return list;
        }
    }
    // A kind without an entry is treated as the vendor list, so the reference is always valid.
    return kLists[0];
}

const ListColumns& ColumnsOf(ListKind kind) {
    return InfoOf(kind).columns();
}

RowFormatter::Cells ListRowFormatter::Cells(const ListRecord& record) {
    if (list_->format != nullptr) {
        return list_->format(format_, record);
    }
    // The views point into strings_, so the strings are stored in the member first. The next call
    // replaces both.
    strings_ = list_->cells(record);
    views_.assign(strings_.begin(), strings_.end());
    return views_;
}

std::vector<std::string> ListRowCells(ListKind kind, const ListRecord& record) {
    return InfoOf(kind).cells(record);
}

}  // namespace tavrin
