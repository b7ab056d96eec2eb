// The window's inventory on a PostgreSQL server: the store, the folder the
// tables load the server's inventory from, and the watch for other copies'
// changes. The application owns the one link and the frame borrows it.
//
// A save is one transaction; after it (and after a change refused because
// another copy changed the record) the server's inventory is read into the
// folder again, so that the next refill shows it. While idle the link hears
// the other copies' changes on the connection's socket. A connection that
// broke is tried again every second until the server is back.
#pragma once

#include <QObject>

#include <filesystem>
#include <memory>
#include <string>

#include "server/ScratchFolder.h"
#include "server/ServerModule.h"

class QSocketNotifier;
class QTimer;

namespace tavrin {

class CVendorData;
class CInventoryData;

class ServerLink : public QObject {
    Q_OBJECT
public:
    // Connects, reads the inventory into a folder of its own and starts
    // listening; nullptr with `problem` when it cannot.
    static std::unique_ptr<ServerLink> Open(const std::string& target, std::string& problem);
    ~ServerLink() override;

    // Where the tables read the server's inventory from.
    const std::filesystem::path& Folder() const { return folder_.Path(); }
    // "host/database".
    std::string Describe() const { return store_->Describe(); }

    struct SaveOutcome {
        bool saved = false;
        bool refused = false;  // another copy changed what the change touches
        std::string message;   // for the user when not saved
    };
    // Writes what the tables changed as one transaction.
    SaveOutcome Save(const CVendorData& vendors, const CInventoryData& inventory);
    // Reads the server's inventory into the folder again; false with
    // `problem` when it cannot.
    bool Refresh(std::string& problem);
    bool Connected() const { return !broken_; }

signals:
    // Another copy announced a change.
    void ChangeAnnounced();
    // The connection that broke is back.
    void Reconnected();

private:
    ServerLink() = default;
    void Watch();
    void OnReadable();
    void ConnectionLost();
    void TryReconnect();

    std::unique_ptr<InventoryServer> store_;
    ScratchFolder folder_;
    QSocketNotifier* notifier_ = nullptr;
    QTimer* reconnect_ = nullptr;
    bool broken_ = false;
};

}  // namespace tavrin
