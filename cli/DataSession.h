// The data files of one directory loaded into the two tables for the length
// of one command.
//
// The tables work on the data directory itself, in the read-only load mode:
// a load reports damage but moves, copies and writes nothing. It finishes an
// interrupted commit first and reads the four files under the shared files
// lock, so it never sees half of a set. A command that changes data takes the
// run lock first (BeginChange) and writes through one commit.
//
// On a server the session reads the server's inventory into `directory` (a
// private folder the caller made) and loads the tables from there, so that
// every output is what the same data in a directory gives; its writes are
// then transactions on the server and BeginChange waits its turn there.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/DataFiles.h"
#include "data/DataLock.h"
#include "data/FileCommit.h"
#include "data/FileIO.h"
#include "data/InventoryData.h"
#include "data/VendorData.h"

namespace tavrin {

class Reporter;
class InventoryServer;

class DataSession {
public:
    // `report`, when given, hears that a load waits for another program's
    // save.
    explicit DataSession(std::filesystem::path directory, Reporter* report = nullptr,
                         InventoryServer* server = nullptr);
    DataSession(const DataSession&) = delete;
    DataSession& operator=(const DataSession&) = delete;

    // For a command that changes data: holds the directory's run lock until
    // the session ends. false, with `problem`, while the program or another
    // run of the tool holds it, or when its lock file cannot be taken.
    bool BeginChange(std::string& problem);

    // What a command reads: all four files; only Customer.DDG for one that
    // shows nothing but the customers; only Items.DDG and the figures of
    // Activity.DDG for one that reports on the items and writes nothing
    // (CInventoryData::LoadItemFigures).
    enum class Scope { kAll, kCustomers, kItemFigures };
    // Reads the files of `scope`. false, with `problem`, only when the tables
    // could not be set up at all, or another program kept saving them for
    // longer than a reader waits; damage in the files is in Damage() instead.
    // A Customer.DDG that is missing or cannot be read is made from the sales
    // on record, so then all four files are read whatever the scope.
    bool Load(std::string& problem, Scope scope = Scope::kAll);
    // For a command that records activities of one item: loads only that
    // item, its activities and the customers (and the vendors, with
    // `vendors`), as CInventoryData::LoadOneItem does, over a directory
    // whose files another command left sound and in order. kWholeLoad when
    // only Load() can tell (nothing is then loaded); never for a server.
    CInventoryData::OneItemLoad LoadOneItem(std::string_view name,
                                            const CInventoryData::ItemChooser& choose,
                                            bool vendors);
    // For a command that recorded activities of one item and changed no
    // file: writes the index of the items' activities, so that the next such
    // command need not read them all (see ItemGroupIndex). The identities
    // are those the files had when the session loaded them.
    void KeepItemGroupIndex(const DataFileIdentities& loaded);
    // For a command that shows the earliest activity date: the load finds
    // it while it reads the activities (see SetLoadFindsEarliestDate).
    void FindEarliestDateAtLoad() { findEarliest_ = true; }
    // What the load found wrong, one entry per problem, named by file name.
    const std::vector<FileDamage>& Damage() const { return damage_; }

    CVendorData& Vendors() { return *vendors_; }
    CInventoryData& Inventory() { return *inventory_; }
    const std::filesystem::path& Directory() const { return directory_; }
    // Where the data of `file` is, for a message: its path, or the database.
    std::string Where(const char* file) const;

    // Writes Vendors.DDG alone.
    bool WriteVendors(std::string& problem);
    // Writes Items.DDG, Activity.DDG and Customer.DDG as one commit.
    bool WriteInventory(std::string& problem);
    // Writes all four files as one commit.
    bool WriteAll(std::string& problem);
    // Records what the tables changed as one entry of the journal beside the
    // files (or, when it cannot, writes the changed files as one commit).
    // After LoadOneItem, only the journal takes them: false with an empty
    // `problem`, nothing recorded, when it was changed by another program
    // meanwhile or the change is not one of records (only a whole load can
    // then record it).
    bool RecordChanges(std::string& problem);
    // Writes the safety copy of the tables as loaded into the Backups folder,
    // before a command replaces data; false with `problem` when it cannot.
    // The copy is synced and put in place by the change's commit, before the
    // change takes effect.
    bool KeepSafetyCopy(std::string& problem);
    // Puts the safety copy in place where no commit did (the change was not
    // written); false with `problem` when it cannot.
    bool SettleSafetyCopy(std::string& problem);
    // Keeps an untouched copy beside each file the load found damaged, before
    // a write replaces it. false with `problem` when a copy cannot be made.
    bool KeepDamagedFiles(std::string& problem);
    // Removes the copies KeepDamagedFiles made, for a write that did not
    // happen after all: each only while its file still holds the same bytes.
    void RemoveKeptCopies();

private:
    bool Commit(const SaveResult& result, std::string& problem) const;
    // Writes whatever the tables changed to the server as one transaction.
    bool CommitToServer(std::string& problem);
    bool DownloadFromServer(std::string& problem);
    // Each file of records (or only the one named) that ends inside a record.
    void AddPartialRecordDamage(const char* only);

    std::filesystem::path directory_;
    Reporter* report_;
    InventoryServer* server_;
    HeldLock runLock_;
    std::unique_ptr<StagedFile> safetyCopy_;
    std::optional<CommitCompanion> safetyCopyRides_;
    bool linkedCopy_ = false;  // the safety copy is a folder of links
    std::unique_ptr<CVendorData> vendors_;
    std::unique_ptr<CInventoryData> inventory_;
    bool oneItem_ = false;  // the tables LoadOneItem loaded
    std::vector<FileDamage> damage_;
    bool findEarliest_ = false;
};

// Loads a session for a command that must not work on damaged data: each
// damage is reported and the result is kExitFailed; kExitOk when sound.
int LoadSoundData(DataSession& session, Reporter& report,
                  DataSession::Scope scope = DataSession::Scope::kAll);

// Reports every damage of the session as "FILE: problem".
void ReportDamage(const DataSession& session, Reporter& report);

}  // namespace tavrin
