// The data files as the next reader sees them: their bytes with the change
// journal beside them applied, for tests that check what a command recorded.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "data/ActivityStream.h"
#include "data/ByteStream.h"
#include "data/DataFiles.h"
#include "data/Journal.h"
#include "tests/support/FileBytes.h"

namespace tavrin::testing {

// The journal is read first, and unless it applies the stored bytes are the answer. Vendors are
// replayed alone; a name other than the vendor, item or customer file ends at the activity stream.
inline std::string SeenBytes(const std::filesystem::path& dir, const std::string& file) {
    const JournalRead journal = ReadJournal(dir);
    if (journal.state != JournalRead::State::kApplies)
        return ReadBytes(dir / file);
    if (file == kVendorsFile) {
        std::vector<VendorRecord> vendors = RecordsOf<VendorRecord>(ReadBytes(dir / file));
        // Changes that do not fit give this text in place of bytes, so a comparison with expected
        // bytes fails with a readable reason.
        if (!ApplyVendorChanges(journal.changes, vendors))
            return "journal does not fit";
        return std::string(RecordBytes(vendors.data(), vendors.size()));
    }
    std::vector<ItemRecord> items = RecordsOf<ItemRecord>(ReadBytes(dir / kItemsFile));
    // One list per stored item, sized before any change is applied.
    std::vector<ActivityList> lists(items.size());
    (void)ReadActivityStream(ReadBytes(dir / kActivityFile), lists);
    std::vector<CustomerRecord> customers =
        RecordsOf<CustomerRecord>(ReadBytes(dir / kCustomerFile));
    // One call changes items, activities and customers together, so all three are loaded whichever
    // is asked for.
    if (!ApplyInventoryChanges(journal.changes, items, lists, customers))
        return "journal does not fit";
    if (file == kItemsFile)
        return std::string(RecordBytes(items.data(), items.size()));
    if (file == kCustomerFile)
        return std::string(RecordBytes(customers.data(), customers.size()));
    std::string stream;
    AppendActivityStream(lists, stream);
    return stream;
}

}  // namespace tavrin::testing
