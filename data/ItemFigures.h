// The figures an item takes from its activities: sold, gross and net (to
// date and this cycle), on order and in stock. They start from the item's
// base quantity and take each activity in recording order; a receipt starts
// a new cycle. A load that keeps the activities and one that only adds up
// their figures share these, so both give the same doubles.
#pragma once

#include <cstddef>

#include "data/ActivityList.h"
#include "data/Records.h"

namespace tavrin {

inline void ResetItemFigures(ItemRecord& item) {
    item.soldToDate = item.soldThisCycle = 0;
    item.grossToDate = item.grossThisCycle = 0;
    item.netToDate = item.netThisCycle = 0;
    item.quantityOrdered = 0;
    item.quantityInStock = item.baseQuantity;
}

inline void AddToItemFigures(ItemRecord& item, ActivityView a) {
    switch (a.Kind()) {
        case kOrdered:
            item.quantityOrdered += a.Number(offsetof(OrderedActivity, quantity));
            break;
        case kReceived: {
            const double quantity = a.Number(offsetof(ReceivedActivity, quantity));
            item.quantityOrdered -= quantity;
            item.quantityInStock += quantity;
            item.soldThisCycle = item.grossThisCycle = item.netThisCycle = 0;
            break;
        }
        case kSold: {
            const double quantity = a.Number(offsetof(SoldActivity, quantity));
            const double price = a.Number(offsetof(SoldActivity, price));
            const double cost = a.Number(offsetof(SoldActivity, cost));
            item.soldToDate += quantity;
            item.soldThisCycle += quantity;
            item.grossToDate += quantity * price;
            item.grossThisCycle += quantity * price;
            item.netToDate += (price - cost) * quantity;
            item.netThisCycle += (price - cost) * quantity;
            item.quantityInStock -= quantity;
            break;
        }
        default:
            break;
    }
}

}  // namespace tavrin
