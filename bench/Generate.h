// A large inventory in the real file formats, for the benchmarks: a function
// that builds it in memory and one that writes it as a data directory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

#include "data/ActivityStream.h"
#include "data/Records.h"

namespace tavrin::bench {

struct InventorySizes {
    std::size_t items = 100000;
    std::size_t activities = 1000000;
    std::size_t vendors = 1000;
    std::size_t customers = 10000;
};

struct GeneratedInventory {
    std::vector<VendorRecord> vendors;
    std::vector<ItemRecord> items;
    std::vector<ActivityList> activities;  // one list per item
    std::vector<CustomerRecord> customers;
};

// Deterministic for a given seed. Dates spread over ten years, so that many
// activities share a date; the derived item fields are left for loading to
// compute from the activities.
// `sortedItems` false leaves the items in random name order, for loads that
// must sort.
GeneratedInventory GenerateInventory(const InventorySizes& sizes, unsigned seed = 1,
                                     bool sortedItems = true);

// Writes Vendors.DDG, Items.DDG, Activity.DDG and Customer.DDG into `dir`.
bool WriteDataDirectory(const std::filesystem::path& dir, const GeneratedInventory& inventory);

}  // namespace tavrin::bench
