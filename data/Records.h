// The fixed-layout records of the data files and the backup file.
//
// Every text is a zero-terminated array of 8-bit characters; a field of width
// W holds at most W-1 characters. Numbers are IEEE 754 doubles in host order
// (little-endian on every platform this builds for). The layouts are the file
// formats, so sizes and offsets are checked at compile time; a record read
// from a file is kept byte for byte, reserved bytes included.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavrin {

struct VendorRecord {
    char vendorName[50];
    char vendorId[35];
    char primaryContact[25];
    char primaryPhone[25];
    char primaryAddress[25];
    char primaryCity[25];
    char primaryState[5];
    char primaryZip[15];
    char primaryFax[25];
    char secondaryContact[25];
    char secondaryPhone[25];
    char secondaryAddress[25];
    char secondaryCity[25];
    char secondaryState[5];
    char secondaryZip[15];
    char secondaryFax[25];
};

struct ItemRecord {
    char itemName[20];
    char itemNumber[20];
    char description[50];
    char primaryVendor[32];
    char secondaryVendor[32];
    char reserved1[6];
    double cost;
    double sellingPrice;
    char reserved2[8];
    double reorderQuantity;
    double reorderLevel;
    double quantityOrdered;
    double quantityInStock;
    double baseQuantity;
    double soldToDate;
    double soldThisCycle;
    double grossToDate;
    double grossThisCycle;
    double netToDate;
    double netThisCycle;
};

struct CustomerRecord {
    char lastName[20];
    char firstName[20];
    char street[40];
    char city[20];
    char state[3];
    char zip[12];
    char phone[20];
};

struct OrderedActivity {
    double quantity;
    char vendor[24];
};

struct ReceivedActivity {
    double quantity;
    char vendor[24];
    double cost;
};

struct SoldActivity {
    double price;
    double cost;
    double quantity;
    CustomerRecord customer;
    char padding[1];
};

enum ActivityKind : std::uint8_t {
    kOrdered = 2,
    kReceived = 3,
    kSold = 4,
};

// Size of a kind's body in the activity stream; 0 for a kind that has none.
constexpr std::size_t BodySize(int kind) {
    switch (kind) {
        case kOrdered:
            return sizeof(OrderedActivity);
        case kReceived:
            return sizeof(ReceivedActivity);
        case kSold:
            return sizeof(SoldActivity);
        default:
            return 0;
    }
}

// One activity as a whole record: what the forms, the lists' rows and the
// copies the table hands out hold (the table itself keeps its activities as
// the stream does, see ActivityList). The body is one of the three bodies
// above, chosen by `kind`; only the first BodySize(kind) bytes are
// significant.
struct ActivityRecord {
    std::uint8_t kind;
    int itemIndex;  // position of the owning item in the whole item table
    char date[24];  // as typed; at most 19 characters, 20 bytes in the file
    union {
        OrderedActivity ordered;
        ReceivedActivity received;
        SoldActivity sold;
        unsigned char body[160];
    };
};

constexpr std::size_t kDateFileBytes = 20;
constexpr std::size_t kDateCapacity = 20;  // 19 characters and the terminator

// The criteria of an activity query; `type` is 0 (by item), 5 (by kind) or 6
// (by date range).
struct ActivityQuery {
    int type;
    int kind;
    int item;  // whole-table position of the item
    char fromDate[20];
    char toDate[20];
};

// Nine sums over the whole item table, in the order the reports use them.
struct InventoryTotals {
    double grossThisCycle;
    double grossToDate;
    double netThisCycle;
    double netToDate;
    double soldThisCycle;
    double soldToDate;
    double inventoryCost;  // sum of quantityInStock x cost
    double quantityOrdered;
    double quantityInStock;
};

static_assert(sizeof(VendorRecord) == 375);
static_assert(offsetof(VendorRecord, vendorId) == 50);
static_assert(offsetof(VendorRecord, primaryContact) == 85);
static_assert(offsetof(VendorRecord, primaryPhone) == 110);
static_assert(offsetof(VendorRecord, primaryAddress) == 135);
static_assert(offsetof(VendorRecord, primaryCity) == 160);
static_assert(offsetof(VendorRecord, primaryState) == 185);
static_assert(offsetof(VendorRecord, primaryZip) == 190);
static_assert(offsetof(VendorRecord, primaryFax) == 205);
static_assert(offsetof(VendorRecord, secondaryContact) == 230);
static_assert(offsetof(VendorRecord, secondaryPhone) == 255);
static_assert(offsetof(VendorRecord, secondaryAddress) == 280);
static_assert(offsetof(VendorRecord, secondaryCity) == 305);
static_assert(offsetof(VendorRecord, secondaryState) == 330);
static_assert(offsetof(VendorRecord, secondaryZip) == 335);
static_assert(offsetof(VendorRecord, secondaryFax) == 350);

static_assert(sizeof(ItemRecord) == 272);
static_assert(offsetof(ItemRecord, itemNumber) == 20);
static_assert(offsetof(ItemRecord, description) == 40);
static_assert(offsetof(ItemRecord, primaryVendor) == 90);
static_assert(offsetof(ItemRecord, secondaryVendor) == 122);
static_assert(offsetof(ItemRecord, reserved1) == 154);
static_assert(offsetof(ItemRecord, cost) == 160);
static_assert(offsetof(ItemRecord, sellingPrice) == 168);
static_assert(offsetof(ItemRecord, reserved2) == 176);
static_assert(offsetof(ItemRecord, reorderQuantity) == 184);
static_assert(offsetof(ItemRecord, reorderLevel) == 192);
static_assert(offsetof(ItemRecord, quantityOrdered) == 200);
static_assert(offsetof(ItemRecord, quantityInStock) == 208);
static_assert(offsetof(ItemRecord, baseQuantity) == 216);
static_assert(offsetof(ItemRecord, soldToDate) == 224);
static_assert(offsetof(ItemRecord, soldThisCycle) == 232);
static_assert(offsetof(ItemRecord, grossToDate) == 240);
static_assert(offsetof(ItemRecord, grossThisCycle) == 248);
static_assert(offsetof(ItemRecord, netToDate) == 256);
static_assert(offsetof(ItemRecord, netThisCycle) == 264);

static_assert(sizeof(CustomerRecord) == 135);
static_assert(offsetof(CustomerRecord, firstName) == 20);
static_assert(offsetof(CustomerRecord, street) == 40);
static_assert(offsetof(CustomerRecord, city) == 80);
static_assert(offsetof(CustomerRecord, state) == 100);
static_assert(offsetof(CustomerRecord, zip) == 103);
static_assert(offsetof(CustomerRecord, phone) == 115);

static_assert(sizeof(OrderedActivity) == 32);
static_assert(offsetof(OrderedActivity, vendor) == 8);
static_assert(sizeof(ReceivedActivity) == 40);
static_assert(offsetof(ReceivedActivity, cost) == 32);
static_assert(sizeof(SoldActivity) == 160);
static_assert(offsetof(SoldActivity, cost) == 8);
static_assert(offsetof(SoldActivity, quantity) == 16);
static_assert(offsetof(SoldActivity, customer) == 24);
static_assert(sizeof(ActivityRecord::body) == 160);

}  // namespace tavrin
