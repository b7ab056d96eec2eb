// The inventory's image and the changes replayed over it, without a server:
// an image reads back as it was written, each kind of change lands where the
// server's own order puts it, and nothing that does not read whole is taken.
#include "server/ServerImage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/ActivityList.h"
#include "data/Records.h"

namespace tavrin::testing {
namespace {

using File = InventoryImages::File;

// The contents mean nothing as fields; one repeated letter per record makes it visible where each
// record ends up.
std::string Record(std::size_t size, char fill) {
    return std::string(size, fill);
}
std::string VendorBytes(char fill) {
    return Record(sizeof(VendorRecord), fill);
}
std::string ItemBytes(char fill) {
    return Record(sizeof(ItemRecord), fill);
}
std::string CustomerBytes(char fill) {
    return Record(sizeof(CustomerRecord), fill);
}
// The length depends on the kind, and the first two bytes hold the tag and the kind. Only the
// bytes after them carry the fill letter.
std::string Stored(int kind, char fill) {
    std::string stored(StoredActivitySize(kind), fill);
    stored[0] = kActivityTag;
    stored[1] = static_cast<char>(kind);
    return stored;
}
// One item's activities between an opening and a closing byte. An item without activities still
// has its group, of just those two bytes, so groups and items stay in step.
std::string Group(const std::string& stored) {
    return "\x01" + stored + "\x06";
}
// Whole steps leave room between neighbours: a row at 1.5 steps goes between those at 1 and 2
// without renumbering either.
RowKey Key(long long id, int step, long long version = 1) {
    return {id, version, step * kSeqStep};
}

class ServerImageTest : public ::testing::Test {
protected:
    // Assigns every file and every key list in full, because a test below calls it again to undo
    // earlier changes.
    void SetUp() override {
        keys_.vendors = {Key(10, 1), Key(20, 2), Key(30, 3)};
        keys_.items = {Key(1, 1), Key(2, 2), Key(3, 3)};
        keys_.customers = {Key(5, 1), Key(6, 2)};
        images_.Set(File::kVendors, VendorBytes('a') + VendorBytes('b') + VendorBytes('c'));
        images_.Set(File::kItems, ItemBytes('p') + ItemBytes('q') + ItemBytes('r'));
        // One group for each item, in the items' order: one sale, nothing, then an order and a
        // receipt. A zero byte ends the stream.
        images_.Set(File::kActivity, Group(Stored(kSold, 's')) + Group("") +
                                         Group(Stored(kOrdered, 'o') + Stored(kReceived, 'r')) +
                                         std::string(1, '\0'));
        images_.Set(File::kCustomers, CustomerBytes('x') + CustomerBytes('y'));
    }
    static std::string Bytes(InventoryImages& images, File file) {
        return std::string(images.Whole(file));
    }

    // The two belong together: the key at a position describes the record at the same position in
    // its file.
    InventoryImages images_;
    InventoryKeys keys_;
};

TEST_F(ServerImageTest, AnImageReadsBackAsWrittenAndNothingElseReads) {
    const std::string blob = EncodeImage(images_, keys_);
    InventoryImages images;
    InventoryKeys keys;
    ASSERT_TRUE(DecodeImage(blob, images, keys));
    for (File file : {File::kVendors, File::kItems, File::kActivity, File::kCustomers})
        EXPECT_EQ(Bytes(images, file), Bytes(images_, file)) << file;
    EXPECT_EQ(keys.vendors, keys_.vendors);
    EXPECT_EQ(keys.items, keys_.items);
    EXPECT_EQ(keys.customers, keys_.customers);

    std::string wrongMagic = blob;
    wrongMagic[0] = 'X';
    // A count of keys that is not the records' count.
    InventoryKeys oneShort = keys_;
    // Two customer records against one key. Encoding does not object, so it is the decoder that
    // has to notice.
    oneShort.customers.pop_back();
    for (const std::string& bad : {blob.substr(0, blob.size() - 1), blob.substr(0, 30), blob + "x",
                                   wrongMagic, EncodeImage(images_, oneShort), std::string()}) {
        // Fresh targets for each blob, so nothing left by one attempt can affect the next.
        InventoryImages i;
        InventoryKeys k;
        EXPECT_FALSE(DecodeImage(bad, i, k)) << bad.size();
    }
}

TEST_F(ServerImageTest, ChangesLandWhereTheServersOrderPutsThem) {
    ChangeEntry first;
    // A vendor between the first two, one replaced in place, a customer gone.
    first.Put(ServerTable::kVendors, {40, 1, 1.5 * kSeqStep}, VendorBytes('n'));
    // Id 30 exists already, so this replaces the record and takes version 2 instead of adding a
    // fourth original.
    first.Put(ServerTable::kVendors, {30, 2, 99 * kSeqStep}, VendorBytes('C'));
    first.Remove(ServerTable::kCustomers, 5);
    // A sale on the first item, the third's list replaced.
    first.AppendActivities(1, Stored(kSold, 't'));
    // Has to come before the append: without it the new receipt would join the two activities
    // already there, and after it the clearing would drop the receipt too.
    first.ClearActivities(3);
    first.AppendActivities(3, Stored(kReceived, 'u'));
    ChangeEntry second;
    // An item gone with its activities; a new one at the front; the vendors
    // spread out again, then one more after them.
    second.Remove(ServerTable::kItems, 2);
    // Half a step sorts before the first item at 1. The item must be put before its activities are
    // appended, since activities for an unknown item are refused.
    second.Put(ServerTable::kItems, {4, 1, 0.5 * kSeqStep}, ItemBytes('z'));
    second.AppendActivities(4, Stored(kOrdered, 'v'));
    // Renumbers the four vendors to steps 1 to 4 in their present order, so the 4.5 of the next
    // row falls behind the last of them.
    second.Respread(ServerTable::kVendors);
    second.Put(ServerTable::kVendors, {50, 1, 4.5 * kSeqStep}, VendorBytes('m'));

    // The entries are replayed in the order given, and the second builds on the state the first
    // leaves.
    const std::vector<std::string> entries{first.Bytes(), second.Bytes()};
    ASSERT_TRUE(ReplayChanges(entries, images_, keys_));
    EXPECT_EQ(Bytes(images_, File::kVendors), VendorBytes('a') + VendorBytes('n') +
                                                  VendorBytes('b') + VendorBytes('C') +
                                                  VendorBytes('m'));
    // The replaced vendor kept its place; the spread gave 1..4 steps.
    EXPECT_EQ(keys_.vendors,
              (std::vector<RowKey>{
                  Key(10, 1), Key(40, 2), Key(20, 3), Key(30, 4, 2), {50, 1, 4.5 * kSeqStep}}));
    EXPECT_EQ(Bytes(images_, File::kItems), ItemBytes('z') + ItemBytes('p') + ItemBytes('r'));
    EXPECT_EQ(keys_.items, (std::vector<RowKey>{{4, 1, 0.5 * kSeqStep}, Key(1, 1), Key(3, 3)}));
    // The groups follow the items' new order, 4, 1, 3: the new item's comes first and the removed
    // item's empty group is gone.
    EXPECT_EQ(Bytes(images_, File::kActivity),
              Group(Stored(kOrdered, 'v')) + Group(Stored(kSold, 's') + Stored(kSold, 't')) +
                  Group(Stored(kReceived, 'u')) + std::string(1, '\0'));
    EXPECT_EQ(Bytes(images_, File::kCustomers), CustomerBytes('y'));
    EXPECT_EQ(keys_.customers, (std::vector<RowKey>{Key(6, 2)}));
}

TEST_F(ServerImageTest, AnEntryThatDoesNotReadOrFitIsRefused) {
    // Builds the bytes with the real writer, so such a case is well formed except for the one
    // thing its name says.
    const auto entry = [](const std::function<void(ChangeEntry&)>& make) {
        ChangeEntry e;
        make(e);
        return e.Bytes();
    };
    // A change that fits the fixture. It precedes the bad entry in each case, and cut by one byte
    // it also serves as a case itself.
    const std::string sale =
        entry([](ChangeEntry& e) { e.AppendActivities(1, Stored(kSold, 's')); });
    const std::pair<const char*, std::string> cases[] = {
        {"an unknown change", std::string(1, '\x7f')},
        {"cut short", sale.substr(0, sale.size() - 1)},
        {"a record of another size", entry([](ChangeEntry& e) {
             // One byte longer than an item record.
             e.Put(ServerTable::kItems, Key(9, 9), ItemBytes('p') + "x");
         })},
        {"a row that is not there",
         entry([](ChangeEntry& e) { e.Remove(ServerTable::kVendors, 77); })},
        {"activities of an item that is not there",
         entry([](ChangeEntry& e) { e.AppendActivities(77, Stored(kSold, 's')); })},
        {"part of an activity",
         entry([](ChangeEntry& e) { e.AppendActivities(1, Stored(kSold, 's').substr(0, 5)); })},
        {"a table of no records",
         entry([](ChangeEntry& e) { e.Put(ServerTable::kActivities, Key(9, 9), "x"); })},
    };
    for (const auto& [what, bad] : cases) {
        // The valid sale may already have been applied when the bad entry is refused, so each case
        // starts from a rebuilt fixture. Only the result is checked; what the image holds after a
        // refusal is left open.
        SetUp();
        const std::vector<std::string> entries{sale, bad};
        EXPECT_FALSE(ReplayChanges(entries, images_, keys_)) << what;
    }
}

}  // namespace
}  // namespace tavrin::testing
