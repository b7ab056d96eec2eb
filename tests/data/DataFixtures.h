// Shared helpers of the data tests: a scratch data directory, records and
// binary file images built from named fields.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "data/FileCommit.h"
#include "data/FixedText.h"
#include "data/Journal.h"
#include "data/Records.h"

namespace tavrin::testing {

// While it lives, every write fails where it would make the temporary of the
// file named `name`, as a full disk would (root ignores permissions, so they
// cannot make a write fail).
class FailingTemporary {
public:
    explicit FailingTemporary(std::string name) {
        // The hook outlives this call, so it captures the name by value. Only the last part of the
        // path is compared, so a file of that name fails in whatever directory it lies.
        SetCommitStepHookForTesting([name](CommitStep step, const std::filesystem::path& path) {
            return step == CommitStep::kCreateTemporary && path.filename() == name
                       ? StepOutcome::kFail
                       : StepOutcome::kGo;
        });
    }
    // Puts an empty hook in place, not the one set before, so two of these objects cannot be
    // nested: the end of the inner one would free the outer one's file too.
    ~FailingTemporary() { SetCommitStepHookForTesting({}); }
    FailingTemporary(const FailingTemporary&) = delete;
    FailingTemporary& operator=(const FailingTemporary&) = delete;
};

// Every write to the change journal fails, as on a full disk.
class FailingJournal {
public:
    FailingJournal() {
        SetJournalStepHookForTesting([](JournalStep step) {
            return step == JournalStep::kWrite ? StepOutcome::kFail : StepOutcome::kGo;
        });
    }
    ~FailingJournal() { SetJournalStepHookForTesting({}); }
    // A copy would clear the hook when it was destroyed, while the original still counted on it.
    FailingJournal(const FailingJournal&) = delete;
    FailingJournal& operator=(const FailingJournal&) = delete;
};

// A fresh, empty directory per test, removed afterwards.
class DataDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tavrin-data-XXXXXX").string();
        // mkdtemp replaces the six X in the string itself, so the pattern has to be writable, and
        // dir_ is set from it only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path Path(std::string_view name) const { return dir_ / name; }
    std::string Read(std::string_view name) const {
        std::ifstream in(Path(name), std::ios::binary);
        // A file that cannot be opened reads as an empty string, so a test that cares about the
        // difference has to ask Exists.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void Write(std::string_view name, std::string_view bytes) const {
        // The old content is dropped, and the stream closes on return, so the bytes are handed to
        // the file before the next call reads it.
        std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // Sets a file's modification time, to the nanosecond.
    void SetTime(std::string_view name, long seconds, long nanoseconds) const {
        struct timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
        ASSERT_EQ(utimensat(AT_FDCWD, Path(name).c_str(), times, 0), 0);
    }
    bool Exists(std::string_view name) const { return std::filesystem::exists(Path(name)); }

    std::filesystem::path dir_;
};

// Builds a file image field by field.
class Bytes {
public:
    Bytes& Byte(int value) {
        bytes_.push_back(static_cast<char>(value));
        return *this;
    }
    // A text field of `width` bytes: the text, its terminator, zero padding.
    Bytes& Text(std::string_view text, std::size_t width) {
        std::string field(width, '\0');
        // The text has to be shorter than width, so that at least one zero is left to end it: Ann
        // in a field of 20 gives 3 letters and 17 zeros.
        field.replace(0, text.size(), text);
        bytes_ += field;
        return *this;
    }
    Bytes& Double(double value) {
        bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
        return *this;
    }
    Bytes& Raw(std::string_view raw) {
        bytes_ += raw;
        return *this;
    }
    template <typename Record>
    Bytes& Record_(const Record& record) {
        // Copies the record as it lies in memory, padding included, so the type has to be a plain
        // struct without pointers or strings.
        bytes_.append(reinterpret_cast<const char*>(&record), sizeof record);
        return *this;
    }
    const std::string& str() const { return bytes_; }
    // The two conversions let an image go into a std::string member as a copy, or straight to
    // Write as a view. The view holds only until the next append.
    operator std::string() const { return bytes_; }
    operator std::string_view() const { return bytes_; }

private:
    std::string bytes_;
};

// The activity stream's marks.
constexpr int kGroupStart = 0x01;
// Activities sit between the two marks of their group: an item without activities is 01 06, and a
// stream with just that item is 01 06 00.
constexpr int kActivityStart = 0x05;
constexpr int kGroupEnd = 0x06;
constexpr int kStreamEnd = 0x00;

// Activity entries of the stream, field by field.
inline Bytes& OrderedEntry(Bytes& b, std::string_view date, double quantity,
                           std::string_view vendor) {
    return b.Byte(kActivityStart).Byte(kOrdered).Text(date, 20).Double(quantity).Text(vendor, 24);
}
inline Bytes& ReceivedEntry(Bytes& b, std::string_view date, double quantity,
                            std::string_view vendor, double cost) {
    return b.Byte(kActivityStart)
        .Byte(kReceived)
        .Text(date, 20)
        .Double(quantity)
        .Text(vendor, 24)
        .Double(cost);
}
// The numbers come as price, cost, quantity, in stored order, while Sold takes the quantity first.
// Three doubles and seven customer fields make 24 + 135 = 159 bytes, and the last zero fills them
// up to 160, a multiple of eight.
inline Bytes& SoldEntry(Bytes& b, std::string_view date, double price, double cost, double quantity,
                        std::string_view lastName, std::string_view firstName) {
    return b.Byte(kActivityStart)
        .Byte(kSold)
        .Text(date, 20)
        .Double(price)
        .Double(cost)
        .Double(quantity)
        .Text(lastName, 20)
        .Text(firstName, 20)
        .Text("", 40)  // street
        .Text("", 20)  // city
        .Text("", 3)   // state
        .Text("", 12)  // zip
        .Text("", 20)  // phone
        .Byte(0);      // padding
}

inline VendorRecord Vendor(std::string_view name, std::string_view city = "",
                           std::string_view id = "") {
    // Starting from zeroes keeps unused fields the same in each record, which the byte comparisons
    // of the tests depend on.
    VendorRecord v = ZeroRecord<VendorRecord>();
    SetField(v.vendorName, name);
    SetField(v.primaryCity, city);
    SetField(v.vendorId, id);
    return v;
}

inline ItemRecord Item(std::string_view name, std::string_view number = "", double base = 0,
                       std::string_view primaryVendor = "") {
    ItemRecord item = ZeroRecord<ItemRecord>();
    SetField(item.itemName, name);
    SetField(item.itemNumber, number);
    SetField(item.primaryVendor, primaryVendor);
    item.baseQuantity = base;
    // With no activities the stock equals the base quantity; a test that wants a stale stock sets
    // it afterwards.
    item.quantityInStock = base;
    return item;
}

inline OrderedActivity Ordered(double quantity, std::string_view vendor = "Acme") {
    // The date is not set here, since AddOrdered takes it as an argument of its own.
    OrderedActivity o = ZeroRecord<OrderedActivity>();
    o.quantity = quantity;
    SetField(o.vendor, vendor);
    return o;
}

inline ReceivedActivity Received(double quantity, std::string_view vendor = "Acme",
                                 double cost = 1.0) {
    ReceivedActivity r = ZeroRecord<ReceivedActivity>();
    r.quantity = quantity;
    SetField(r.vendor, vendor);
    r.cost = cost;
    return r;
}

inline SoldActivity Sold(double quantity, double price, double cost,
                         std::string_view lastName = "Doe", std::string_view firstName = "Jo") {
    SoldActivity s = ZeroRecord<SoldActivity>();
    s.quantity = quantity;
    s.price = price;
    s.cost = cost;
    SetField(s.customer.lastName, lastName);
    SetField(s.customer.firstName, firstName);
    return s;
}

inline std::string Name(const VendorRecord& v) {
    return std::string(FieldText(v.vendorName));
}
inline std::string Name(const ItemRecord& i) {
    return std::string(FieldText(i.itemName));
}

}  // namespace tavrin::testing
