// What a list view needs from the window that hosts it: the two tables, the
// settings store, the print settings and the directory the data files live in.
//
// The host owns all of these and outlives every view it shows; a view only
// borrows them. The main frame implements this; tests implement it over a
// settings file of their own.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "reports/text/ListText.h"

namespace tavrin {

class CVendorData;
class CInventoryData;
class SettingsStore;

class IListHost {
public:
    virtual ~IListHost() = default;

    virtual CVendorData& Vendors() = 0;
    virtual CInventoryData& Inventory() = 0;
    virtual SettingsStore& Settings() = 0;
    // The "Custom Print" values held for the run.
    virtual ListPrintSettings PrintSettings() const = 0;
    // Where the data files are, and where printing puts its working file.
    virtual std::filesystem::path DataDirectory() const = 0;
    // Told after a command's change was saved, so that a host can bring the
    // data files up to date with the journal once the user pauses.
    virtual void ChangeSaved() {}

    // What saving to a server came to: saved, or the message that says why
    // not (the change refused because another copy changed the record, or
    // the server's reason).
    struct ServerSave {
        bool saved = false;
        std::string message;
    };
    // On a server: writes what the tables changed there as one transaction
    // (and the next refill shows the server's inventory). nullopt for data
    // that lives in a directory, which the data files take.
    virtual std::optional<ServerSave> SaveToServer() { return std::nullopt; }
    // Whether the data lives on a server (which keeps no Backups folder).
    virtual bool OnServer() const { return false; }
};

}  // namespace tavrin
