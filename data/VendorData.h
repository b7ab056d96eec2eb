// The vendor table: every vendor in table order, the query result that the
// vendor list shows while a query is in force, the sort key, and the state of
// `Vendors.DDG` at the last check. The main frame owns the one instance; views
// borrow it. Spans handed out stay valid only until the next change.
//
// Rows are positions in the shown list (the query result while a query is in
// force, else the whole table); FindVendor and ShownToTable give whole-table
// positions. Changing operations return 0 on success and 1 on failure, leaving
// the table as it was; file operations return 1 on success and 0 on failure
// (ChangeResult and DoneResult, OperationResults.h).
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/ByteStream.h"
#include "data/ChangeLog.h"
#include "data/FileDamage.h"
#include "data/FileIO.h"
#include "data/FileToCommit.h"
#include "data/Journal.h"
#include "data/OperationResults.h"
#include "data/QueryResult.h"
#include "data/Records.h"
#include "data/SaveResult.h"

namespace tavrin {

class CVendorData {
public:
    // Empty table, sort key 0, no query; remembers the time of Vendors.DDG.
    explicit CVendorData(std::filesystem::path directory);
    CVendorData(const CVendorData&) = delete;
    CVendorData& operator=(const CVendorData&) = delete;

    // Replaces the table with the file's records (a partial last record is not
    // read) and sorts nothing; a query in force keeps its criteria and is run
    // over the new records. 0 when the file is missing or cannot be read or
    // memory runs out (the table is then unchanged). A file that is there but
    // cannot be read is set aside unread and reported in LoadDamage().
    [[nodiscard]] DoneResult LoadVendors();
    // Writes the whole table (never the query result) through a temporary;
    // 0 when it could not, and then `result` says why. 0 without writing
    // while Vendors.DDG is a file that a load could neither read nor set
    // aside: it is never replaced in this run.
    [[nodiscard]] DoneResult SaveVendors(SaveResult* result = nullptr) const;
    // Vendors.DDG as a file of a set to commit; false with `refusal` while it
    // must be kept as SaveVendors says.
    [[nodiscard]] bool VendorFiles(std::vector<FileToCommit>& files, SaveResult& refusal) const;
    // How the next loads treat a damaged file; kSetAside unless set.
    void SetLoadMode(LoadMode mode) { loadMode_ = mode; }
    // What closing writes: Vendors.DDG when the table changed since the file
    // was last read or written, or when the file is missing; else nothing.
    [[nodiscard]] bool ChangedVendorFiles(std::vector<FileToCommit>& files,
                                          SaveResult& refusal) const;
    // true from any change of the table until it is next read or written.
    bool HasUnsavedChanges() const { return dirty_; }
    // After a commit of VendorFiles() or ChangedVendorFiles() made
    // elsewhere: the file now holds the table as it stands (and the journal
    // went with the commit).
    void MarkWritten() const;
    // The changes since the file and the journal last held the table.
    const ChangeLog& Changes() const { return changes_; }
    // After those changes went into the journal, which now stands as `stamp`.
    void ChangesJournaled(const std::optional<JournalStamp>& stamp) const;
    // Whether Vendors.DDG is as this table last read or wrote it.
    bool FileAsLeft() const;
    // The damage the last load found; cleared at each load.
    const std::vector<FileDamage>& LoadDamage() const { return damage_; }

    // Adds the vendor at its place by the sort key and re-runs a query in force.
    [[nodiscard]] ChangeResult AddVendor(VendorRecord vendor);
    // Appends the vendors after the listed ones in the order given, as a
    // restore keeps a backup's order: an import keeps its file's, so that a
    // list exported and imported again comes back as it was.
    [[nodiscard]] ChangeResult AddVendors(std::span<const VendorRecord> vendors);
    // Overwrites the record behind `row` in place (no re-sort); 1 for a row
    // outside the shown list.
    [[nodiscard]] ChangeResult ReplaceVendor(VendorRecord vendor, int row);
    // Removes the record behind `row`, order kept; 1 for a row outside.
    [[nodiscard]] ChangeResult RemoveVendor(int row);

    // A copy of the shown list.
    std::vector<VendorRecord> GetVendors() const;
    // The shown list itself, read-only.
    std::span<const VendorRecord> ShownVendors() const;
    // The whole table itself, read-only, whatever query is in force.
    std::span<const VendorRecord> AllVendors() const { return vendors_; }
    // The whole-table position of a row of the shown list, or -1.
    [[nodiscard]] int ShownToTable(int row) const;

    // Remembers the key and sorts the shown list by it; an unknown key is
    // ignored.
    void SortVendors(int key);
    int SortKey() const { return sortKey_; }

    // Every field of `criteria` that is not empty must equal the vendor's
    // (ignoring case). Over an empty table nothing changes.
    [[nodiscard]] ChangeResult QueryVendors(VendorRecord criteria);
    void ClearQuery();
    bool IsQueryActive() const { return query_.IsActive(); }
    const VendorRecord& QueryCriteria() const { return query_.Criteria(); }

    // Whole-table position of the first vendor that matches as a query would,
    // or -1 (also when no criterion is given).
    [[nodiscard]] int FindVendor(VendorRecord criteria) const;

    // 1 when Vendors.DDG's time differs from the remembered one (appearing and
    // disappearing count); the new time is then remembered.
    [[nodiscard]] int HasFileChanged();
    // After a change: reloads, re-runs the query and sorts by the key.
    void ReloadIfChanged();

    const std::filesystem::path& FilePath() const { return path_; }

    // --- Backup ------------------------------------------------------------
    // Appends the vendor part of a backup to `out`: the count of the whole
    // table (int32, little-endian), then every record. 1, or 0 when memory
    // runs out (`out` may then hold part of it).
    [[nodiscard]] DoneResult WriteVendorBackup(std::string& out) const;
    // Reads the vendor part of a backup from the front of `in` into `staged`,
    // leaving the table alone. 1; 0 when the count is negative or more
    // records than the bytes that remain (`problem` says which), or when
    // memory runs out.
    [[nodiscard]] static DoneResult ReadVendorBackup(ByteReader& in,
                                                     std::vector<VendorRecord>& staged,
                                                     std::string* problem = nullptr);
    // Makes `staged` the table (it takes the old table in exchange); the sort
    // key, query flag and criteria stay and a query in force is rebuilt. 1, or
    // 0 when memory runs out, and then nothing changed.
    [[nodiscard]] DoneResult AdoptVendors(std::vector<VendorRecord>& staged);

private:
    // Carries the remembered stamps over to what a checkpoint of this
    // process left.
    void FollowCheckpoints() const;
    // Untracked unless the change is in changes_.
    void MarkChanged(bool tracked = false) const;

    std::filesystem::path path_;
    mutable std::optional<FileTime> fileTime_;
    mutable std::optional<JournalStamp> journalStamp_;
    mutable ChangeLog changes_;
    std::vector<VendorRecord> vendors_;
    int sortKey_ = 0;
    QueryResult<VendorRecord> query_;
    std::vector<FileDamage> damage_;
    LoadMode loadMode_ = LoadMode::kSetAside;
    // Set for good when Vendors.DDG could neither be read nor set aside.
    bool keepFile_ = false;
    // Set while the last load ran out of memory: the table is not the file's
    // image, so the file is not written from it until a load succeeds.
    bool unreadForMemory_ = false;
    // The table differs from the file; a successful write clears it.
    mutable bool dirty_ = false;
};

}  // namespace tavrin
