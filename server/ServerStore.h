// The inventory kept in a PostgreSQL database: its schema, copying a whole
// inventory in and out, and a table's changes applied as one transaction.
//
// The server's rows carry stable ids, an ordering key (the order of the
// files, which every list shows) and a version each. A store reads the
// whole inventory as the four data files' bytes, so that the tables load it
// as they load a directory, and remembers which row stands at each position;
// the changes the tables log by position then become statements by id, each
// refused when the row's version moved on since it was read. The store owns
// its connection.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/PgConnection.h"
#include "server/ServerImage.h"

namespace tavrin {

class CVendorData;
class CInventoryData;

// Writes the four files into the private `folder` (each through a
// temporary, so that a table reading them sees them change; unsynced, as the
// server holds the data); false with `problem` when it cannot.
bool WriteInventoryImages(const InventoryImages& images, const std::filesystem::path& folder,
                          std::string& problem);

// The schema version this program reads and writes.
// Version 2 added the inventory's image and the changes after it; a
// database of version 1 is brought up to it when opened.
inline constexpr int kServerSchemaVersion = 2;
// The channel every change is announced on.
inline constexpr char kChangeChannel[] = "tallyvane_changed";

class ServerStore {
public:
    // Connects and checks that the database holds an inventory of a schema
    // version this program knows; nullptr with `problem` when not.
    static std::unique_ptr<ServerStore> Open(const std::string& target, std::string& problem);
    // Copies the tables into the empty database at `target`: the schema and
    // every row in one transaction. false with `problem`, the database as it
    // was, when it cannot (a database already holding these tables too).
    static bool Upload(const std::string& target, const CVendorData& vendors,
                       const CInventoryData& inventory, std::string& problem);
    ServerStore(const ServerStore&) = delete;
    ServerStore& operator=(const ServerStore&) = delete;

    // Reads the whole inventory as one snapshot.
    bool Load(InventoryImages& images, std::string& problem);

    // For a command that changes data: waits (a bounded time) until no other
    // run of the tool changes the inventory, and holds that until the store
    // goes, so that runs of the tool take their turns.
    bool LockForChange(std::string& problem);

    enum class Outcome { kCommitted, kConflict, kFailed };
    // Applies what the tables changed since the last Load or Commit as one
    // transaction and tells the other copies. A table whose log is untracked
    // is replaced whole, under a lock, and only while nobody changed the
    // inventory since it was read. kConflict (nothing changed) when another
    // copy changed a row this change touches, or the inventory under a whole
    // replace; kFailed with the server's reason otherwise. Either way the
    // tables keep the change, and the store what it read last.
    Outcome Commit(const CVendorData& vendors, const CInventoryData& inventory,
                   std::string& problem);

    // Whether the tables as the last Load or Commit left them are what the
    // server holds as of then: no other copy committed between the two.
    bool HoldsLatest() const { return holdsLatest_; }

    // Listens for the other copies' changes.
    bool Listen(std::string& problem);
    // The socket that turns readable when a notification may have come.
    int Socket() const { return connection_->Socket(); }
    // Whether another copy announced a change since the last call; false in
    // `alive` when the connection broke.
    bool TakeChangeNotice(bool& alive);
    // The connection broke (the server went away or restarted). libpq may
    // learn it only at the next statement: `probe` sends one.
    bool Broken(bool probe = false);
    // Connects again with the same settings.
    bool Reconnect(std::string& problem);
    // "host/database", to name the server in messages.
    std::string Describe() const { return connection_->Describe(); }

    PgConnection& Connection() { return *connection_; }

private:
    class Transaction;
    ServerStore(std::string target, std::unique_ptr<PgConnection> connection)
        : target_(std::move(target)), connection_(std::move(connection)) {}
    bool CheckSchema(std::string& problem);
    // Brings a database of schema version 1 up to this program's.
    bool UpgradeSchema(std::string& problem);
    // The whole inventory from its image and the changes after it, inside
    // the load's transaction; false (nothing kept) when there is no sound
    // image to read, and `stale` when one should be written again.
    bool LoadFromImage(long long revision, InventoryImages& images, InventoryKeys& keys,
                       bool& stale);
    // The whole inventory from the rows, inside the load's transaction.
    bool LoadFromRows(InventoryImages& images, InventoryKeys& keys, std::string& problem);
    // Writes the image of the inventory as of `revision` (after the load's
    // transaction), unless another copy wrote a newer one meanwhile. A
    // failure loses nothing: the rows hold the inventory.
    void WriteImage(long long revision, const InventoryImages& images, const InventoryKeys& keys);
    // Reads the activities over several connections at once, on the
    // snapshot of the load's transaction, handing each row to `add`; false
    // (nothing handed on that stays) when it cannot or it is not worth it.
    bool ReadActivitiesSideBySide(
        const InventoryKeys& keys,
        const std::function<void(const RowKey&, long long, std::string&)>& add);
    // Runs `read(connection, r)` for each reader r at once: reader 0 on the
    // store's own connection, inside the load's transaction, each other one
    // on a connection of its own on the load's snapshot. false when one of
    // them could not.
    bool ReadSideBySide(std::size_t readers,
                        const std::function<bool(PgConnection&, std::size_t)>& read);
    // Another connection on the load's snapshot (`snapshot`), inside a
    // read-only transaction; nullptr when it cannot.
    std::unique_ptr<PgConnection> OpenOnSnapshot(const std::string& snapshot);
    // The name of the load's snapshot for other connections, or "".
    std::string ExportSnapshot();
    Outcome ApplyChanges(const CVendorData& vendors, const CInventoryData& inventory,
                         InventoryKeys& keys, ChangeEntry& entry, std::string& problem);
    // Replaces the vendors, or the items, activities and customers, with the
    // tables' rows.
    bool ReplaceVendors(const CVendorData& vendors, InventoryKeys& keys, std::string& problem);
    bool ReplaceInventory(const CInventoryData& inventory, InventoryKeys& keys,
                          std::string& problem);

    std::string target_;
    std::unique_ptr<PgConnection> connection_;
    InventoryKeys keys_;
    bool keysValid_ = false;
    long long revision_ = -1;  // the inventory's revision as last read
    bool holdsLatest_ = false;
};

}  // namespace tavrin
