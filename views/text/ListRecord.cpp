#include "views/text/ListRecord.h"

#include "views/text/ReorderCells.h"

namespace tavrin {

const ListColumns& ColumnsOf(ListKind kind) {
    switch (kind) {
        case ListKind::kVendors:
            return VendorListColumns();
        case ListKind::kItems:
            return ItemListColumns();
        case ListKind::kActivities:
            return ActivityListColumns();
        case ListKind::kCustomers:
            return CustomerListColumns();
        case ListKind::kPurchases:
            return PurchaseListColumns();
        case ListKind::kReorder:
            return ReorderListColumns();
    }
    return VendorListColumns();
}

RowFormatter::Cells ListRowFormatter::Cells(const ListRecord& record) {
    switch (kind_) {
        case ListKind::kVendors:
            return format_.Vendor(*record.vendor);
        case ListKind::kItems:
            return format_.Item(*record.item);
        case ListKind::kActivities:
            return format_.Activity(*record.activity, record.allItems);
        case ListKind::kCustomers:
            return format_.Customer(*record.customer);
        case ListKind::kPurchases:
            return format_.Purchase(*record.activity, record.allItems);
        case ListKind::kReorder:
            reorderCells_ = ReorderRowCells(*record.item, *record.reorder);
            reorderViews_.assign(reorderCells_.begin(), reorderCells_.end());
            return reorderViews_;
    }
    return {};
}

std::vector<std::string> ListRowCells(ListKind kind, const ListRecord& record) {
    switch (kind) {
        case ListKind::kVendors:
            return VendorRowCells(*record.vendor);
        case ListKind::kItems:
            return ItemRowCells(*record.item);
        case ListKind::kActivities:
            return ActivityRowCells(*record.activity, record.allItems);
        case ListKind::kCustomers:
            return CustomerRowCells(*record.customer);
        case ListKind::kPurchases:
            return PurchaseRowCells(*record.activity, record.allItems);
        case ListKind::kReorder:
            return ReorderRowCells(*record.item, *record.reorder);
    }
    return {};
}

}  // namespace tavrin
