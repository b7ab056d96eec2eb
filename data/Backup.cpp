// The backup file: the vendor count and records, the item count and records,
// then the activity stream, all little-endian. A restore checks the whole
// file before it changes any table.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <new>
#include <system_error>

#include "data/ByteStream.h"
#include "data/CustomerTable.h"
#include "data/DataFiles.h"
#include "data/FileDamage.h"
#include "data/FixedText.h"
#include "data/InventoryData.h"
#include "data/SafetyBackup.h"
#include "data/VendorData.h"

namespace tavrin {
namespace {

void Tell(std::string* problem, std::string text) {
    if (problem != nullptr)
        *problem = std::move(text);
}

// Reads a count of `Record`s and checks that they fit in what remains.
template <typename Record>
bool ReadCount(ByteReader& in, const char* what, std::size_t& count, std::string* problem) {
    std::int32_t n = 0;
    std::size_t at = in.Consumed();
    if (!in.ReadInt32(n)) {
        Tell(problem,
             FormatC("the file ends at byte %zu, inside the %s count", at + in.Remaining(), what));
        return false;
    }
    if (n < 0) {
        Tell(problem, FormatC("the %s count at byte %zu is negative (%d)", what, at, n));
        return false;
    }
    count = static_cast<std::size_t>(n);
    if (!in.Holds<Record>(count)) {
        Tell(problem, FormatC("the %s count at byte %zu says %zu records of %zu bytes, but only "
                              "%zu bytes follow",
                              what, at, count, sizeof(Record), in.Remaining()));
        return false;
    }
    // A table the data files could not hold again would be refused at the
    // next load.
    if (count > kMaxFileRecords) {
        Tell(problem, FormatC("the %s count at byte %zu says %zu records, more than the %zu a "
                              "data file may hold",
                              what, at, count, kMaxFileRecords));
        return false;
    }
    return true;
}

}  // namespace

DoneResult CVendorData::WriteVendorBackup(std::string& out) const {
    if (vendors_.size() > static_cast<std::size_t>(INT32_MAX))
        return kNotDone;
    try {
        out.reserve(out.size() + 4 + vendors_.size() * sizeof(VendorRecord));
        AppendInt32(out, static_cast<std::int32_t>(vendors_.size()));
        AppendRecords(out, vendors_.data(), vendors_.size());
        return kDone;
    } catch (const std::bad_alloc&) {
        return kNotDone;
    }
}

DoneResult CVendorData::ReadVendorBackup(ByteReader& in, std::vector<VendorRecord>& staged,
                                         std::string* problem) {
    try {
        std::size_t count = 0;
        if (!ReadCount<VendorRecord>(in, "vendor", count, problem))
            return kNotDone;
        std::vector<VendorRecord> vendors(count);
        in.ReadRecords(vendors.data(), count);
        staged.swap(vendors);
        return kDone;
    } catch (const std::bad_alloc&) {
        Tell(problem, "there is not enough memory for its vendors");
        return kNotDone;
    }
}

DoneResult CVendorData::AdoptVendors(std::vector<VendorRecord>& staged) {
    try {
        query_.Reserve(staged.size());
    } catch (const std::bad_alloc&) {
        return kNotDone;
    }
    // Nothing below can fail.
    vendors_.swap(staged);
    query_.Rebuild(vendors_);
    MarkChanged();
    return kDone;
}

namespace {

// The vendors' part and the item count, which come first in a backup.
bool BackupHead(const CVendorData& vendors, std::size_t items, std::string& head,
                std::string* problem) {
    if (items > static_cast<std::size_t>(INT32_MAX)) {
        Tell(problem, "it holds more items than a backup file can count");
        return false;
    }
    if (vendors.WriteVendorBackup(head) == kNotDone) {
        Tell(problem, std::generic_category().message(ENOMEM));
        return false;
    }
    AppendInt32(head, static_cast<std::int32_t>(items));
    return true;
}

}  // namespace

DoneResult CInventoryData::WriteBackup(FileSink& out, const CVendorData& vendors,
                                       std::string* problem) const {
    try {
        std::string head;
        if (!BackupHead(vendors, items_.size(), head, problem))
            return kNotDone;
        // The items and the activities go out from the tables themselves.
        return out.Write(head) && out.Write(RecordBytes(items_.data(), items_.size())) &&
                       ProduceActivityStream(
                           activities_, [&out](std::string_view piece) { return out.Write(piece); })
                   ? kDone
                   : kNotDone;
    } catch (const std::bad_alloc&) {
        Tell(problem, std::generic_category().message(ENOMEM));
        return kNotDone;
    }
}

DoneResult CInventoryData::WriteBackup(const std::filesystem::path& path,
                                       const CVendorData& vendors, std::string* problem) const {
    // Checked before the file is touched.
    if (items_.size() > static_cast<std::size_t>(INT32_MAX)) {
        Tell(problem, "it holds more items than a backup file can count");
        return kNotDone;
    }
    std::string own;  // a failure of the backup's own, not of the file
    const int error = WriteFileReplacing(
        path, [&](FileSink& out) { return WriteBackup(out, vendors, &own) == kDone; });
    if (error != 0) {
        Tell(problem, own.empty() ? std::generic_category().message(error) : own);
        return kNotDone;
    }
    return kDone;
}

namespace {

// A folder of data files (a safety copy by links) loaded as a data
// directory is loaded, changing nothing in it; false with `problem` when it
// cannot be read whole or a file in it is damaged.
bool LoadDataFolder(CVendorData& vendors, CInventoryData& inventory, std::string& problem) {
    // Any other folder would read as an empty inventory, and restoring it
    // would empty the shop.
    std::error_code ec;
    if (std::none_of(std::begin(kDataFiles), std::end(kDataFiles), [&](const char* name) {
            return std::filesystem::exists(inventory.Directory() / name, ec);
        })) {
        problem = "it is a folder that holds no data files";
        return false;
    }
    vendors.SetLoadMode(LoadMode::kReadOnly);
    inventory.SetLoadMode(LoadMode::kReadOnly);
    const bool read = vendors.LoadVendors() == kDone && inventory.LoadInventory() == kDone;
    for (const auto* damage : {&vendors.LoadDamage(), &inventory.LoadDamage()}) {
        if (!damage->empty()) {
            problem = damage->front().file + ": " + damage->front().problem;
            return false;
        }
    }
    if (!read) {
        problem = "its data files cannot be read";
        return false;
    }
    // A load mends a file that ends inside a record; a copy must be whole.
    for (const char* name : kDataFiles) {
        if (std::string tail = PartialRecordProblem(inventory.Directory(), name); !tail.empty()) {
            problem = std::string(name) + ": " + tail;
            return false;
        }
    }
    if (vendors.HasUnsavedChanges() || inventory.HasUnsavedChanges()) {
        problem = "its data files had to be mended as they were read";
        return false;
    }
    return true;
}

}  // namespace

std::filesystem::path RestoreSource(const std::filesystem::path& chosen) {
    std::error_code ec;
    const std::string name = chosen.filename().string();
    for (const char* file : kDataFiles) {
        if (name == file && std::filesystem::is_regular_file(chosen, ec))
            return chosen.parent_path().empty() ? std::filesystem::path(".") : chosen.parent_path();
    }
    return chosen;
}

DoneResult CInventoryData::ReadDataFolder(const std::filesystem::path& folder, CVendorData& vendors,
                                          std::string* problem) {
    CVendorData folderVendors(folder);
    CInventoryData folderInventory(folder);
    std::string why;
    if (!LoadDataFolder(folderVendors, folderInventory, why)) {
        Tell(problem, why);
        return kNotDone;
    }
    std::vector<VendorRecord> newVendors(folderVendors.AllVendors().begin(),
                                         folderVendors.AllVendors().end());
    // As from a backup file: the customers on the list stay and each sale
    // of the copy offers its own, so both forms of a copy restore alike.
    std::vector<CustomerRecord> newCustomers = customers_;
    OfferSaleCustomers(newCustomers, folderInventory.activities_, customerSortKey_);
    query_.Reserve(folderInventory.items_.size());
    if (vendors.AdoptVendors(newVendors) == kNotDone) {
        Tell(problem, "there is not enough memory for its vendors");
        return kNotDone;
    }
    // Nothing below can fail.
    items_.swap(folderInventory.items_);
    activities_.swap(folderInventory.activities_);
    customers_.swap(newCustomers);
    RecomputeItemsRead();
    query_.Rebuild(items_);
    MarkChanged(true, true, true);
    return kDone;
}

DoneResult CInventoryData::ReadBackup(const std::filesystem::path& path, CVendorData& vendors,
                                      std::string* problem) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        try {
            return ReadDataFolder(path, vendors, problem);
        } catch (const std::bad_alloc&) {
            Tell(problem, "there is not enough memory to read it");
            return kNotDone;
        }
    }
    try {
        // Mapped, not read into memory: a huge file that is no backup is
        // found out at its first counts.
        FileContents file = ReadFileContents(path);
        if (file.state != FileContents::State::kRead) {
            Tell(problem, file.reason.empty() ? std::string("the file cannot be opened")
                                              : "the file cannot be opened: " + file.reason);
            return kNotDone;
        }
        ByteReader in(file.bytes);
        // Whatever the bytes seemed to say, a file cut short was not read.
        const auto failed = [&] {
            if (file.Shortened())
                Tell(problem,
                     "the file cannot be read: another program shortened it while it "
                     "was read");
            return kNotDone;
        };

        std::vector<VendorRecord> newVendors;
        if (CVendorData::ReadVendorBackup(in, newVendors, problem) == kNotDone)
            return failed();

        std::size_t itemCount = 0;
        if (!ReadCount<ItemRecord>(in, "item", itemCount, problem))
            return failed();
        std::vector<ItemRecord> newItems(itemCount);
        in.ReadRecords(newItems.data(), itemCount);

        std::size_t streamStart = in.Consumed();
        file.ReleaseBefore(streamStart);  // the records are copied out
        std::vector<ActivityList> newLists(itemCount);
        ActivityStreamRead read = ReadActivityStream(file, streamStart, newLists);
        if (!read.problem.empty()) {
            Tell(problem, FormatC("in the activities, which begin at byte %zu: %s", streamStart,
                                  read.problem.c_str()));
            return failed();
        }
        if (file.Shortened())
            return failed();
        // Each sale of the backup offers its customer; those on the list stay.
        std::vector<CustomerRecord> newCustomers = customers_;
        OfferSaleCustomers(newCustomers, newLists, customerSortKey_);
        query_.Reserve(itemCount);
        if (vendors.AdoptVendors(newVendors) == kNotDone) {
            Tell(problem, "there is not enough memory for its vendors");
            return kNotDone;
        }
        // Nothing below can fail.
        items_.swap(newItems);
        activities_.swap(newLists);
        customers_.swap(newCustomers);
        RecomputeItemsRead();
        query_.Rebuild(items_);
        MarkChanged(true, true, true);
        return kDone;
    } catch (const std::bad_alloc&) {
        Tell(problem, "there is not enough memory to read it");
        return kNotDone;
    }
}

bool IsSoundBackup(const std::filesystem::path& path, std::string& problem) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        try {
            CVendorData vendors(path);
            CInventoryData inventory(path);
            return LoadDataFolder(vendors, inventory, problem);
        } catch (const std::bad_alloc&) {
            problem = "there is not enough memory to read it";
            return false;
        }
    }
    // The same checks as ReadBackup's, in the same order and with the same
    // words, over the mapped file alone: no table is built.
    FileContents file = ReadFileContents(path);
    if (file.state != FileContents::State::kRead) {
        problem = file.reason.empty() ? std::string("the file cannot be opened")
                                      : "the file cannot be opened: " + file.reason;
        return false;
    }
    ByteReader in(file.bytes);
    const auto failed = [&] {
        if (file.Shortened())
            problem = "the file cannot be read: another program shortened it while it was read";
        return false;
    };
    std::size_t vendorCount = 0;
    if (!ReadCount<VendorRecord>(in, "vendor", vendorCount, &problem))
        return failed();
    in.Skip(vendorCount * sizeof(VendorRecord));
    std::size_t itemCount = 0;
    if (!ReadCount<ItemRecord>(in, "item", itemCount, &problem))
        return failed();
    in.Skip(itemCount * sizeof(ItemRecord));
    const std::size_t streamStart = in.Consumed();
    const ActivityStreamRead read = CheckActivityStream(file, streamStart, itemCount);
    if (!read.problem.empty()) {
        problem = FormatC("in the activities, which begin at byte %zu: %s", streamStart,
                          read.problem.c_str());
        return failed();
    }
    if (file.Shortened())
        return failed();
    return true;
}

}  // namespace tavrin
