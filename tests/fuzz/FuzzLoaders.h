// The loaders as the fuzzers and the corpus replay drive them: each takes the
// bytes of one input, puts them where the loader reads them, loads them as the
// tool does and walks every text a list would show.
//
// The inputs live in one working folder per process (in /dev/shm when there is
// one), rewritten at every call. Nothing here throws.
#pragma once

#include <string>
#include <string_view>

namespace tavrin::fuzz {

struct LoadOutcome {
    bool damaged = false;  // the load reported damage (or the backup was refused)
    std::string problems;  // what was reported, one per line
};

// Vendors.DDG alone.
LoadOutcome LoadVendorsInput(std::string_view bytes);
// Items.DDG and Activity.DDG: the first byte is the number of items (mod 32);
// that many 272-byte records follow (zero-padded when the input is shorter),
// and the rest is Activity.DDG.
LoadOutcome LoadInventoryInput(std::string_view bytes);
// Customer.DDG alone (no Items.DDG beside it).
LoadOutcome LoadCustomersInput(std::string_view bytes);
// A backup file, restored over an empty inventory.
LoadOutcome LoadBackupInput(std::string_view bytes);

}  // namespace tavrin::fuzz
