// The inventory table: the items in table order, beside each item the list of
// its activities in recording order, the item query result that the item list
// shows while a query is in force, and the customer table. The main frame owns
// the one instance; views and reports borrow it. Spans handed out stay valid
// only until the next change.
//
// Rows are positions in the shown item list (the query result while a query
// is in force, else the whole table); an activity's itemIndex is always the
// position of its item in the whole table. Changing operations return 0 on
// success and 1 on failure, leaving the tables as they were, unless noted;
// file operations return 1 on success and 0 on failure (ChangeResult and
// DoneResult, OperationResults.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/ActivityStream.h"
#include "data/ChangeLog.h"
#include "data/FileDamage.h"
#include "data/FileIO.h"
#include "data/FileToCommit.h"
#include "data/Journal.h"
#include "data/OperationResults.h"
#include "data/QueryResult.h"
#include "data/Records.h"
#include "data/SaveResult.h"
#include "data/VendorData.h"

namespace tavrin {

class CInventoryData {
public:
    // Empty tables, item sort key 0, customer sort key 7, no query; remembers
    // the times of Items.DDG, Activity.DDG and Customer.DDG.
    explicit CInventoryData(std::filesystem::path directory);
    CInventoryData(const CInventoryData&) = delete;
    CInventoryData& operator=(const CInventoryData&) = delete;

    // --- Files ------------------------------------------------------------
    // Reads Items.DDG (a partial last record is not read), then Activity.DDG,
    // then the customers (LoadCustomers), then sorts the shown list by the
    // item key. 0 when Items.DDG is missing or cannot be read (then only the
    // customers are read) or memory runs out; the other tables are then as
    // they were. A file that is there but cannot be read is set aside unread;
    // when that is Items.DDG, an Activity.DDG beside it is set aside too, since
    // its groups belong to those items and the next write would replace it.
    // Damage found, and each file set aside, is in LoadDamage().
    [[nodiscard]] DoneResult LoadInventory();
    // The same load for a command that only reports on the items and writes
    // nothing: the items get the figures of their activities and the earliest
    // activity date is found, but neither the activities nor the customers
    // are kept, and no write takes the tables until the next LoadInventory.
    // Where a journal stands beside the files, whose changes apply to the
    // activities, it is LoadInventory.
    [[nodiscard]] DoneResult LoadItemFigures();
    // Writes Items.DDG, Activity.DDG and Customer.DDG as one commit (see
    // CommitFiles): 0 when it did not go through whole, and then `result`
    // says which file and why. Also 0, writing nothing, while one of them is
    // a file that a load could neither read nor set aside: such a file is
    // never replaced in this run.
    [[nodiscard]] DoneResult WriteInventory(SaveResult* result = nullptr) const;
    // The files WriteInventory writes, as one set to commit (with more files,
    // if the caller likes); false with `refusal` while one of them must be
    // kept as WriteInventory says.
    [[nodiscard]] bool InventoryFiles(std::vector<FileToCommit>& files, SaveResult& refusal) const;
    // How the next loads treat damaged files; kSetAside unless set.
    void SetLoadMode(LoadMode mode) { loadMode_ = mode; }
    // Reads Activity.DDG into fresh lists for the items in memory; 0 when it
    // is missing or cannot be read (every list is then empty).
    [[nodiscard]] DoneResult LoadActivities();
    // What closing writes: those of the three files whose table changed
    // since they were last read or written, or that are missing (Items.DDG
    // and Activity.DDG always together, so that they stay in step). Adds
    // nothing when nothing needs writing; refuses as InventoryFiles does.
    [[nodiscard]] bool ChangedInventoryFiles(std::vector<FileToCommit>& files,
                                             SaveResult& refusal) const;
    // After a commit of InventoryFiles() or ChangedInventoryFiles() made
    // elsewhere: the files now hold the tables as they stand (and the
    // journal went with the commit).
    void MarkWritten() const;
    // The changes since the files and the journal last held the tables.
    const ChangeLog& Changes() const { return changes_; }
    // After those changes went into the journal, which now stands as `stamp`.
    void ChangesJournaled(const std::optional<JournalStamp>& stamp) const;
    // The journal as this table last saw or left it.
    const std::optional<JournalStamp>& JournalSeen() const { return journalStamp_; }
    // Whether the three files are as this table last read or wrote them.
    bool FilesAsLeft() const;
    // true from any change of the items, the activities or the customers
    // until the files are next read or written.
    bool HasUnsavedChanges() const { return itemsDirty_ || activityDirty_ || customersDirty_; }
    // Writes Activity.DDG alone, through a temporary (never over a file kept
    // as WriteInventory says).
    [[nodiscard]] DoneResult WriteActivities() const;
    // 1 when the time of Items.DDG, Activity.DDG or Customer.DDG differs from
    // the remembered one (appearing and disappearing count); all three are
    // then remembered anew. Customer.DDG counts because the command-line tool
    // or another copy of the program may rewrite it alone.
    [[nodiscard]] int HasFileChanged();
    // After a change: reloads everything, re-runs the item query and sorts.
    void ReloadIfChanged();
    // The damage the last load found; cleared at each load.
    const std::vector<FileDamage>& LoadDamage() const { return damage_; }
    const std::filesystem::path& Directory() const { return directory_; }

    // --- Items --------------------------------------------------------------
    // Adds the item with no activities at its place by the item sort key.
    [[nodiscard]] ChangeResult AddItem(ItemRecord item);
    // Adds every item as AddItem would one after another, sorting once.
    [[nodiscard]] ChangeResult AddItems(std::span<const ItemRecord> items);
    // The same, taking the records over when the table is empty (a first
    // import of a whole inventory is not copied). On failure `items` holds
    // them again and the table is as it was.
    [[nodiscard]] ChangeResult AddItems(std::vector<ItemRecord>&& items);
    // Overwrites the item behind `row` (its activities stay) and recomputes it;
    // no re-sort. 1 for a row outside the shown list.
    [[nodiscard]] ChangeResult ReplaceItem(ItemRecord item, int row);
    // Removes the item behind `row` with its activities; 1 for a row outside.
    [[nodiscard]] ChangeResult RemoveItem(int row);
    // Empties the items, their activities and the query result; the customers
    // and the query flag stay.
    void RemoveAllItems();

    // The shown list itself, read-only.
    std::span<const ItemRecord> GetItems() const;
    // The whole table itself, read-only, whatever query is in force.
    std::span<const ItemRecord> GetAllItems() const { return items_; }
    // The whole-table position of a row of the shown list, or -1.
    [[nodiscard]] int ShownToTable(int row) const;

    // Remembers the key and sorts the shown list by it (a query result is
    // sorted by the items it refers to); an unknown key is ignored.
    void SortItems(int key);
    int ItemSortKey() const { return itemSortKey_; }

    // The criteria are itemName, itemNumber, primaryVendor, secondaryVendor;
    // each one given must equal the item's (ignoring case). Over an empty
    // table nothing changes.
    [[nodiscard]] ChangeResult QueryItems(ItemRecord criteria);
    void ClearItemQuery();
    bool IsItemQueryActive() const { return query_.IsActive(); }
    const ItemRecord& ItemQueryCriteria() const { return query_.Criteria(); }

    // Whole-table position of the first item whose fields begin with every
    // criterion given (ignoring case), or -1.
    [[nodiscard]] int FindItem(ItemRecord criteria) const;

    // Carries a vendor's new name into items, orders and receipts; 1.
    [[nodiscard]] DoneResult RenameVendor(std::string_view oldName, std::string_view newName);
    // The nine sums over the whole table.
    InventoryTotals ComputeInventoryTotals() const;

    // --- Activities ---------------------------------------------------------
    // Appends an activity to the item behind `row`, recomputes the item and
    // re-runs a query in force. 1 when recorded; 0 for a row outside the shown
    // list or when memory runs out. The flag is 1 from the recording commands
    // and 0 from loading.
    [[nodiscard]] DoneResult AddOrdered(OrderedActivity body, int row, std::string_view date,
                                        int flag);
    [[nodiscard]] DoneResult AddReceived(ReceivedActivity body, int row, std::string_view date,
                                         int flag);
    [[nodiscard]] DoneResult AddSold(SoldActivity body, int row, std::string_view date, int flag);
    // Removes the first activity of the item at activity.itemIndex that equals
    // it (date, kind and the body fields of its kind), then recomputes the
    // item. true when one was removed.
    [[nodiscard]] bool RemoveActivity(const ActivityRecord& activity);

    // Copies of every activity, item by item in table order.
    std::vector<ActivityRecord> GetAllActivities() const;
    // Copies of the activities that pass a query of `type` 0 (same item
    // name), 5 (same kind) or 6 (date range, bounds included), in that order.
    std::vector<ActivityRecord> QueryActivities(int type, const ActivityQuery& criteria) const;
    // Sorts copies from the two operations above by key 0, 5 or 6.
    void SortActivities(std::vector<ActivityRecord>& activities, int key) const;

    // A listing's index of the table's own activities, without copying them:
    // views in the order the two operations above give, valid until the next
    // change.
    using ActivityRefs = std::vector<ActivityView>;
    ActivityRefs AllActivityRefs() const;
    ActivityRefs QueryActivityRefs(int type, const ActivityQuery& criteria) const;
    // Sorts an index as SortActivities sorts copies.
    void SortActivityRefs(ActivityRefs& activities, int key) const;
    // The activities of the item at a whole-table position, read-only (an
    // empty list for a position outside the table).
    const ActivityList& ActivitiesOf(int tablePosition) const;
    std::size_t ActivityCount() const;
    // Recomputes the item's derived fields from baseQuantity and its list.
    void RecomputeItem(int tablePosition);

    // --- Dates and purge ----------------------------------------------------
    [[nodiscard]] static DoneResult ParseDate(std::string_view text, std::time_t& out);
    // Removes every activity dated before the day `cutoffDate` names; items
    // are not recomputed. Activities whose date does not read stay. false,
    // removing nothing, when `cutoffDate` does not read.
    [[nodiscard]] bool PurgeActivities(std::string_view cutoffDate);
    // The earliest readable activity date, or now when none is earlier.
    void GetEarliestActivityDate(std::time_t& out) const;
    // Has each later load find the earliest activity date as well, while
    // each list is still in the cache, for a command that asks for it once
    // (a report): GetEarliestActivityDate then need not walk every activity
    // again, until the activities change.
    void SetLoadFindsEarliestDate(bool find) { loadFindsEarliest_ = find; }

    // --- Customers ----------------------------------------------------------
    // Customers come from the add form, from sales recorded with flag 1 and
    // from rebuilding the table out of the sales on record. The table has no
    // query; positions are table positions.

    // AddCustomer's results.
    static constexpr int kCustomerExists = 0;     // an equal customer is listed
    static constexpr int kCustomerAdded = 1;      // added, or skipped as blank
    static constexpr int kCustomerNoMemory = -1;  // nothing changed

    // Replaces the table with Customer.DDG's records (a partial last record is
    // not read) and sorts nothing. When the file is missing or cannot be read,
    // rebuilds the table from the sales on record and gives 0; else 1. A file
    // that is there but cannot be read is set aside and added to LoadDamage().
    [[nodiscard]] DoneResult LoadCustomers();
    // Writes Customer.DDG alone, through a temporary; 1, or 0 on failure
    // (never over a file kept as WriteInventory says).
    [[nodiscard]] DoneResult WriteCustomers() const;
    // A customer whose lastName, street and phone are all empty is blank and
    // not added. One whose lastName, firstName and street equal a listed
    // customer's (ignoring case) is not added either. Otherwise it lands at
    // its place by the customer sort key.
    [[nodiscard]] int AddCustomer(CustomerRecord customer);
    // Appends customers that are neither blank nor listed nor equal to one
    // another (the caller has made sure) in the order given, as a file's
    // order is kept when it is read. 0, or 1 when memory runs out (the table
    // is then as it was).
    [[nodiscard]] ChangeResult AddCustomers(std::span<const CustomerRecord> customers);
    // Overwrites the customer at `position` and gives the new record to every
    // sale whose customer had the old lastName, firstName and phone (ignoring
    // case); no re-sort. 0, or 1 for a position outside the table.
    [[nodiscard]] ChangeResult ModifyCustomer(CustomerRecord customer, int position);
    // Empties the table and offers the customer of every sale to it, item by
    // item in table order, each item's sales in recording order. 0, or 1 when
    // memory runs out (the table is then as it was). Writes nothing.
    [[nodiscard]] ChangeResult RebuildCustomers();
    // Remembers the key (7 to 13) and sorts the table stably by it; an
    // unknown key is ignored.
    void SortCustomers(int key);
    int CustomerSortKey() const { return customerSortKey_; }
    // The table itself, read-only, valid until the next change.
    std::span<const CustomerRecord> GetCustomers() const { return customers_; }
    // Copies of the sales whose customer has exactly (case counts) the given
    // lastName, firstName, street and city, the latest date first.
    std::vector<ActivityRecord> CustomerPurchases(const CustomerRecord& customer) const;

    // --- One item (InventoryOneItem.cpp) --------------------------------------
    // What LoadOneItem did.
    enum class OneItemLoad {
        kLoaded,     // the table holds the chosen item alone, and the customers
        kNotChosen,  // the chooser took no item (and said why)
        kWholeLoad   // only a whole load can tell: nothing was loaded
    };
    // Given the whole-table positions of the items that may be the one
    // wanted and each one's name by position, the position of the item
    // wanted, or -1.
    using ItemNameAt = std::function<std::string_view(std::size_t)>;
    using ItemChooser =
        std::function<int(std::span<const std::size_t> positions, const ItemNameAt& nameAt)>;
    // For a command that records activities of one item through the journal,
    // without reading every item's: loads the item `choose` picks among
    // those whose name may equal `name` ignoring case (every one that does,
    // and perhaps a few that do not), with its
    // activities, and the customers, as LoadInventory gives them, reading
    // only those (the item's activities by the item group index). Done only
    // while the files are those the index was written for, and the journal
    // stands, may take the next entry and changes no item's place or name;
    // else kWholeLoad. Row 0 is then that item; no write takes the table,
    // whose changes go to the journal as OneItemChanges().
    [[nodiscard]] OneItemLoad LoadOneItem(std::string_view name, const ItemChooser& choose);
    // The changes made since LoadOneItem, at whole-table positions.
    std::vector<RecordChange> OneItemChanges() const;

    // --- Backup ---------------------------------------------------------------
    // Writes the vendor table, the item table and every activity to `path`
    // through a temporary; the data files are not touched. 1, or 0 when the
    // file cannot be written (an earlier file at `path` then stays and
    // `problem` has the system's reason).
    [[nodiscard]] DoneResult WriteBackup(const std::filesystem::path& path,
                                         const CVendorData& vendors,
                                         std::string* problem = nullptr) const;
    // The backup's bytes, in pieces, to `out` (standard output, say). 0 when
    // the table is too large for the format or `out` refused a piece.
    [[nodiscard]] DoneResult WriteBackup(FileSink& out, const CVendorData& vendors,
                                         std::string* problem = nullptr) const;
    // Restores a backup: the vendors and items become the backup's, the
    // activities are read as a load reads them, and each sale's customer is
    // offered to the customer table (which keeps the customers it had).
    // Queries in force are rebuilt; sort keys, query flags and criteria stay.
    // The whole file is checked before anything changes: 0 when it cannot be
    // read or does not fit (then nothing changed and `problem` says why).
    // Writes no data file.
    // A folder `path` is a folder of data files (a safety copy by links),
    // restored as the backup file of the same inventory would be; 0 when a
    // file in it cannot be read or is damaged.
    [[nodiscard]] DoneResult ReadBackup(const std::filesystem::path& path, CVendorData& vendors,
                                        std::string* problem = nullptr);

private:
    [[nodiscard]] DoneResult ReadDataFolder(const std::filesystem::path& folder,
                                            CVendorData& vendors, std::string* problem);
    // LoadInventory, or with `figuresOnly` LoadItemFigures without a journal.
    [[nodiscard]] DoneResult LoadTables(bool figuresOnly);
    [[nodiscard]] DoneResult AddActivity(std::uint8_t kind, const void* body, int row,
                                         std::string_view date);
    void RenumberFrom(std::size_t position);
    // After a read: recomputes every item that has activities; the others keep
    // the derived values read with them.
    void RecomputeItemsRead();
    static void RecomputeDerived(ItemRecord& item, const ActivityList& activities);
    // true when it moved any item.
    bool SortWholeTable();
    // `tracked`: the change is in changes_; else the next write is whole.
    void MarkChanged(bool items, bool activities, bool customers, bool tracked = false) const;
    // Carries the remembered stamps over to what a checkpoint of this
    // process left.
    void FollowCheckpoints() const;
    // Replays the journal over records as the files gave them; `appendable`
    // when the next entry may go after the ones applied.
    void ApplyJournal(std::vector<ItemRecord>& items, std::vector<ActivityList>& lists,
                      std::vector<CustomerRecord>& customers, bool& applied, bool& appendable);
    void SetAsideOrphanActivities();
    // `items`, when given, are the lists' items: each is recomputed as soon
    // as its list is read, while the list is still in the cache. `earliest`,
    // when given, gets the earliest readable date of what was read (known
    // unless the file could not be read at all).
    struct EarliestDate;
    [[nodiscard]] bool ReadActivityFile(std::vector<ActivityList>& lists,
                                        std::vector<ItemRecord>* items = nullptr,
                                        EarliestDate* earliest = nullptr);
    // Reads only the figures of Activity.DDG into `items` and its earliest
    // date, as ReadActivityFile would give them, leaving `lists` empty.
    [[nodiscard]] bool ReadActivityFigures(std::vector<ActivityList>& lists,
                                           std::vector<ItemRecord>& items, EarliestDate& earliest);
    [[nodiscard]] bool FinishActivityRead(const FileContents& file, const ActivityStreamRead& read,
                                          std::vector<ActivityList>& lists,
                                          std::vector<ItemRecord>* items, EarliestDate* earliest);
    // Whether the tables may not be written over the files: a load ran out
    // of memory, or kept only the items' figures.
    bool NotFilesImage() const { return unreadForMemory_ || figuresOnly_ || oneItemAt_; }
    // Adds Items.DDG and Activity.DDG, Customer.DDG, or both to `files`.
    [[nodiscard]] bool AddInventoryFiles(std::vector<FileToCommit>& files, SaveResult& refusal,
                                         bool itemsAndActivity, bool customers) const;

    // --- Customers and backup (InventoryCustomers.cpp, Backup.cpp) -----------
    // The customer table a load gives: Customer.DDG's records, or, when it
    // is missing or cannot be read, the customers of the sales in `lists` (and
    // `fromFile` false). `mended` is set when the table is not the file's
    // bytes as they stand. May throw std::bad_alloc.
    std::vector<CustomerRecord> ReadCustomers(std::span<const ActivityList> lists, bool& fromFile,
                                              bool& mended);

    std::filesystem::path directory_;
    std::filesystem::path itemsPath_;
    std::filesystem::path activityPath_;
    std::filesystem::path customerPath_;
    mutable std::optional<FileTime> itemsTime_;
    mutable std::optional<FileTime> activityTime_;

    std::vector<ItemRecord> items_;
    std::vector<ActivityList> activities_;  // one list per item, in step with items_

    int itemSortKey_ = 0;
    QueryResult<ItemRecord> query_;

    std::vector<CustomerRecord> customers_;
    int customerSortKey_ = 7;
    // Taken when the table is made, like the other two (customerPath_ is set
    // before it).
    mutable std::optional<FileTime> customerTime_ = ModificationTime(customerPath_);
    mutable std::optional<JournalStamp> journalStamp_ = JournalStampOf(directory_);
    mutable ChangeLog changes_;

    std::vector<FileDamage> damage_;
    LoadMode loadMode_ = LoadMode::kSetAside;
    // Set for good when a load could neither read nor set aside the file.
    bool keepItems_ = false;
    bool keepActivity_ = false;
    bool keepCustomers_ = false;
    // Set while the last load ran out of memory: the tables are not the
    // files' image (a reload empties them first), so none of the three files
    // may be written from them until a load succeeds.
    bool unreadForMemory_ = false;
    // Set while the tables hold what LoadItemFigures read: no activities,
    // no customers.
    bool figuresOnly_ = false;
    // Set while the table holds the one item LoadOneItem read: its
    // whole-table position.
    std::optional<std::size_t> oneItemAt_;
    // Each table differs from its file; set by every change, cleared by a
    // successful write (and set again by a load that had to mend a file).
    mutable bool itemsDirty_ = false;
    mutable bool activityDirty_ = false;
    mutable bool customersDirty_ = false;

    // The earliest readable date among the activities as the last load read
    // them; `known` is cleared by any change to the activities.
    struct EarliestDate {
        bool known = false;
        std::optional<std::time_t> earliest;  // none when no date read
    };
    bool loadFindsEarliest_ = false;
    mutable EarliestDate earliestLoaded_;
};

}  // namespace tavrin
