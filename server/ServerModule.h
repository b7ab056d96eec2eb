// The inventory on a PostgreSQL server as the tool and the program use it.
// The store and libpq live in a module of their own that is loaded only when
// a server is asked for, so that every other start of the tool and the
// program loads none of libpq's libraries (TLS, Kerberos, LDAP).
//
// The module is found beside the program's binaries as
// platform/module/ProgramModule.h tells. What it makes is owned by the
// caller; no exception comes out of it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/module/ProgramModule.h"
#include "server/ServerStore.h"

namespace tavrin {

class CVendorData;
class CInventoryData;

// One connection to a server's inventory: ServerStore's operations, through
// the module.
class InventoryServer {
public:
    using Outcome = ServerStore::Outcome;

    virtual ~InventoryServer() = default;

    virtual bool Load(InventoryImages& images, std::string& problem) = 0;
    // Writes what Load read into the private `folder` (WriteInventoryImages).
    virtual bool WriteImages(const InventoryImages& images, const std::filesystem::path& folder,
                             std::string& problem) = 0;
    virtual bool LockForChange(std::string& problem) = 0;
    virtual Outcome Commit(const CVendorData& vendors, const CInventoryData& inventory,
                           std::string& problem) = 0;
    virtual bool HoldsLatest() const = 0;
    virtual bool Listen(std::string& problem) = 0;
    virtual int Socket() const = 0;
    virtual bool TakeChangeNotice(bool& alive) = 0;
    virtual bool Broken(bool probe) = 0;
    virtual bool Reconnect(std::string& problem) = 0;
    virtual std::string Describe() const = 0;
};

// What the module offers: ServerStore's Open and Upload.
class ServerModule {
public:
    virtual std::unique_ptr<InventoryServer> Open(const std::string& target,
                                                  std::string& problem) const = 0;
    virtual bool Upload(const std::string& target, const CVendorData& vendors,
                        const CInventoryData& inventory, std::string& problem) const = 0;

protected:
    ~ServerModule() = default;
};

// Counted up whenever the classes above change.
inline constexpr int kServerModuleRevision = 2;
// The module's one entry point (a ModuleEntry<ServerModule>).
inline constexpr char kServerModuleEntryName[] = "tavrin_server_module";
inline constexpr char kServerModuleFile[] = "tavrin-postgres.so";

// Loads the module on the first call; nullptr with `problem` (where it was
// looked for and why it cannot be used) when it cannot.
const ServerModule* LoadServerModule(std::string& problem);

}  // namespace tavrin
