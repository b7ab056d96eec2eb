/*
 * Builds vendors, customers, items and activities from one seeded random sequence, then writes
 * them as four data files. Vendors and customers come first because items copy a vendor's name and
 * sales copy a whole customer. Activities are kept in one list per item, at the item's index, and
 * the optional sort by name moves items and lists together to keep that match. Writing turns the
 * lists into one byte stream and commits all four files in a single call.
 */
#include "bench/Generate.h"

#include <random>
#include <string>

#include "data/FileCommit.h"
#include "data/FixedText.h"
#include "data/Sorting.h"

namespace tavrin::bench {
namespace {

// `length` must be at least 1, since the first letter is made a capital.
std::string Word(std::mt19937& random, std::size_t length) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz";
    std::string word(length, 'a');
    for (char& c : word)
        c = kLetters[random() % 26];
    word[0] = static_cast<char>(word[0] - 'a' + 'A');
    return word;
}

// A view of the records' own memory, not a copy: the vector must outlive it and stay unchanged.
// The files thus hold the records exactly as they lie in memory.
template <typename T>
std::string_view AsBytes(const std::vector<T>& records) {
    return {reinterpret_cast<const char*>(records.data()), records.size() * sizeof(T)};
}

}  // namespace

// Every value is drawn from the one generator, so adding or removing a draw changes all the data
// after it, even for the same seed.
GeneratedInventory GenerateInventory(const InventorySizes& sizes, unsigned seed, bool sortedItems) {
    std::mt19937 random(seed);
    GeneratedInventory out;
    for (std::size_t i = 0; i < sizes.vendors; ++i) {
        VendorRecord v = ZeroRecord<VendorRecord>();
        // The index keeps vendor names distinct even when two random words are the same.
        SetField(v.vendorName, Word(random, 8) + " " + std::to_string(i));
        SetField(v.vendorId, std::to_string(100000 + i));
        SetField(v.primaryCity, Word(random, 6));
        SetField(v.primaryState, "NV");
        SetField(v.primaryZip, std::to_string(89000 + random() % 1000));
        out.vendors.push_back(v);
    }
    for (std::size_t i = 0; i < sizes.customers; ++i) {
        CustomerRecord c = ZeroRecord<CustomerRecord>();
        SetField(c.lastName, Word(random, 7));
        SetField(c.firstName, Word(random, 5));
        SetField(c.street, std::to_string(random() % 9999) + " " + Word(random, 8) + " St");
        SetField(c.city, Word(random, 6));
        SetField(c.state, "NV");
        SetField(c.zip, std::to_string(89000 + random() % 1000));
        SetField(c.phone, "775-555-" + std::to_string(1000 + random() % 9000));
        out.customers.push_back(c);
    }
    out.items.reserve(sizes.items);
    // Sized at once rather than reserved, because activities are added by item index in random
    // order. An item that gets none keeps an empty list.
    out.activities.resize(sizes.items);
    for (std::size_t i = 0; i < sizes.items; ++i) {
        ItemRecord item = ZeroRecord<ItemRecord>();
        SetField(item.itemName, Word(random, 3 + random() % 10));
        SetField(item.itemNumber, std::to_string(random() % 1000000));
        SetField(item.description, Word(random, 20));
        // Needs at least one vendor, as the remainder by zero is undefined; the sales below need a
        // customer likewise.
        const VendorRecord& vendor = out.vendors[random() % out.vendors.size()];
        SetField(item.primaryVendor, FieldText(vendor.vendorName));
        item.cost = 1 + random() % 50;
        // Costs run from 1 to 50 and the price is half as much again: a cost of 20 sells at 30.
        item.sellingPrice = item.cost * 1.5;
        item.reorderQuantity = 10;
        item.reorderLevel = 5;
        item.baseQuantity = random() % 100;
        item.quantityInStock = item.baseQuantity;
        out.items.push_back(item);
    }
    // Activities go to random items, so lists vary in length.
    for (std::size_t n = 0; n < sizes.activities; ++n) {
        std::size_t owner = random() % sizes.items;
        ActivityRecord a = ZeroRecord<ActivityRecord>();
        a.itemIndex = static_cast<int>(owner);
        // Days stop at 28, so the date exists in every month.
        std::string date = std::to_string(1 + random() % 12) + "/" +
                           std::to_string(1 + random() % 28) + "/" +
                           std::to_string(1995 + random() % 10);
        SetField(a.date, kDateCapacity, date);
        const ItemRecord& item = out.items[owner];
        switch (random() % 3) {
            case 0:
                a.kind = kOrdered;
                a.ordered.quantity = 1 + random() % 20;
                SetField(a.ordered.vendor, FieldText(item.primaryVendor));
                break;
            case 1:
                a.kind = kReceived;
                a.received.quantity = 1 + random() % 20;
                SetField(a.received.vendor, FieldText(item.primaryVendor));
                a.received.cost = item.cost;
                break;
            default:
                a.kind = kSold;
                a.sold.price = item.sellingPrice;
                a.sold.cost = item.cost;
                a.sold.quantity = 1 + random() % 5;
                a.sold.customer = out.customers[random() % out.customers.size()];
                break;
        }
        out.activities[owner].push_back(a);
    }
    // The program writes its files sorted by the item key (by name after
    // each reload): sort by name, items together with their activities.
    if (!sortedItems)
        return out;
    // One order is worked out from the items and applied to both vectors; sorting them separately
    // would give items the wrong activities.
    std::vector<std::size_t> order = ItemOrder(out.items, kItemByName);
    ApplyOrder(out.items, order);
    ApplyOrder(out.activities, order);
    // The activities still carry their item's index from before the sort. If item 7 moved to place
    // 0, its activities must now say 0.
    for (std::size_t i = 0; i < out.activities.size(); ++i)
        out.activities[i].SetItemIndex(static_cast<int>(i));
    return out;
}

bool WriteDataDirectory(const std::filesystem::path& dir, const GeneratedInventory& inventory) {
    std::string stream;
    AppendActivityStream(inventory.activities, stream);
    // The writer holds only a view, so `stream` and `inventory` must stay alive until CommitFiles
    // returns.
    auto bytes = [](std::string_view b) { return [b](FileSink& out) { return out.Write(b); }; };
    const std::vector<FileToCommit> files = {
        {dir / "Vendors.DDG", bytes(AsBytes(inventory.vendors))},
        {dir / "Items.DDG", bytes(AsBytes(inventory.items))},
        {dir / "Activity.DDG", bytes(stream)},
        {dir / "Customer.DDG", bytes(AsBytes(inventory.customers))},
    };
    return CommitFiles(dir, files).Saved();
}

}  // namespace tavrin::bench
