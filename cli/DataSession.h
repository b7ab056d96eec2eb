// The data files of one directory loaded into the two tables for the length
// of one command.
//
// The tables work in a private scratch folder that holds links to the data
// files: nothing the loaders or writers do there (keeping a copy of a damaged
// file, writing a file) reaches the data directory. Only the two Write
// operations publish files to it, all of them or none. The folder is removed
// with the session.
#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "data/InventoryData.h"
#include "data/VendorData.h"

namespace tavrin {

class Reporter;

inline constexpr char kVendorsFile[] = "Vendors.DDG";
inline constexpr char kItemsFile[] = "Items.DDG";
inline constexpr char kActivityFile[] = "Activity.DDG";
inline constexpr char kCustomerFile[] = "Customer.DDG";
inline constexpr const char* kDataFiles[] = {kVendorsFile, kItemsFile, kActivityFile,
                                             kCustomerFile};

class DataSession {
public:
    explicit DataSession(std::filesystem::path directory);
    ~DataSession();
    DataSession(const DataSession&) = delete;
    DataSession& operator=(const DataSession&) = delete;

    // Reads the four files. false, with `problem`, only when the tables could
    // not be set up at all; damage in the files is in Damage() instead.
    bool Load(std::string& problem);
    // What the load found wrong, one entry per problem, named by file name.
    const std::vector<FileDamage>& Damage() const { return damage_; }

    CVendorData& Vendors() { return *vendors_; }
    CInventoryData& Inventory() { return *inventory_; }
    const std::filesystem::path& Directory() const { return directory_; }

    // Writes Items.DDG, Activity.DDG and Customer.DDG into the data
    // directory, all or nothing.
    bool WriteInventory(std::string& problem);
    // Writes all four files into the data directory, all or nothing.
    bool WriteAll(std::string& problem);
    // Keeps an untouched copy beside each file the load found damaged, before
    // a write replaces it. false with `problem` when a copy cannot be made.
    bool KeepDamagedFiles(std::string& problem);
    // Removes the copies KeepDamagedFiles made, for a write that did not
    // happen after all: each only while its file still holds the same bytes.
    void RemoveKeptCopies();

private:
    bool MakeScratch(std::string& problem);
    bool Publish(std::span<const char* const> files, std::string& problem);

    std::filesystem::path directory_;
    std::filesystem::path scratch_;
    std::unique_ptr<CVendorData> vendors_;
    std::unique_ptr<CInventoryData> inventory_;
    std::vector<FileDamage> damage_;
};

// Loads a session for a command that must not work on damaged data: each
// damage is reported and the result is kExitFailed; kExitOk when sound.
int LoadSoundData(DataSession& session, Reporter& report);

// Reports every damage of the session as "FILE: problem".
void ReportDamage(const DataSession& session, Reporter& report);

}  // namespace tavrin
