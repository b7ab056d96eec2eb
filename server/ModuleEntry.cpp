// The PostgreSQL module's entry point: the store behind the interfaces the
// tool and the program call. Nothing but the entry point is exported, so the
// module keeps its own copy of everything it was linked with.
#include <new>

#include "data/InventoryData.h"
#include "data/VendorData.h"
#include "server/ServerModule.h"

namespace tavrin {
namespace {

constexpr char kNoMemory[] = "there is not enough memory";

// Runs `call`, turning what it throws into `failed` and a problem: no
// exception leaves the module.
template <typename Result, typename Call>
Result Guarded(Result failed, std::string& problem, Call call) noexcept {
    // A `problem` that `call` wrote itself stays as it is when `call` returns normally, even if
    // what it returns means failure. Only a throw replaces the text and gives `failed` in place of
    // the result.
    try {
        return call();
    } catch (const std::bad_alloc&) {
        problem = kNoMemory;
    } catch (...) {
        problem = "an unexpected error";
    }
    return failed;
}

// For calls with no problem text to fill: the message goes into a local string and is dropped, so
// the caller learns of a throw only through the value given as `failed`.
template <typename Result, typename Call>
Result Guarded(Result failed, Call call) noexcept {
    std::string ignored;
    return Guarded(failed, ignored, call);
}

// Owns the store and puts the interface's calls through to it, with `Guarded` around those that
// report failure by their result. Each call names its own `failed` value, which must be one the
// caller already reads as failure.
class StoreOnServer final : public InventoryServer {
public:
    explicit StoreOnServer(std::unique_ptr<ServerStore> store) : store_(std::move(store)) {}

    bool Load(InventoryImages& images, std::string& problem) override {
        return Guarded(false, problem, [&] { return store_->Load(images, problem); });
    }
    bool WriteImages(const InventoryImages& images, const std::filesystem::path& folder,
                     std::string& problem) override {
        // Works on the images alone and does not touch `store_`.
        return Guarded(false, problem,
                       [&] { return WriteInventoryImages(images, folder, problem); });
    }
    bool LockForChange(std::string& problem) override {
        return Guarded(false, problem, [&] { return store_->LockForChange(problem); });
    }
    Outcome Commit(const CVendorData& vendors, const CInventoryData& inventory,
                   std::string& problem) override {
        return Guarded(Outcome::kFailed, problem,
                       [&] { return store_->Commit(vendors, inventory, problem); });
    }
    bool HoldsLatest() const override { return store_->HoldsLatest(); }
    bool Listen(std::string& problem) override {
        return Guarded(false, problem, [&] { return store_->Listen(problem); });
    }
    int Socket() const override { return store_->Socket(); }
    bool TakeChangeNotice(bool& alive) override {
        return Guarded(false, [&] { return store_->TakeChangeNotice(alive); });
    }
    bool Broken(bool probe) override {
        // A throw counts as broken, hence `true` here where the other calls give `false`.
        return Guarded(true, [&] { return store_->Broken(probe); });
    }
    bool Reconnect(std::string& problem) override {
        return Guarded(false, problem, [&] { return store_->Reconnect(problem); });
    }
    // There is no problem text here, so a throw gives an empty description.
    std::string Describe() const override {
        try {
            return store_->Describe();
        } catch (...) {
            return {};
        }
    }

private:
    std::unique_ptr<ServerStore> store_;
};

class PostgresModule final : public ServerModule {
public:
    std::unique_ptr<InventoryServer> Open(const std::string& target,
                                          std::string& problem) const override {
        return Guarded(std::unique_ptr<InventoryServer>(), problem,
                       [&]() -> std::unique_ptr<InventoryServer> {
                           // On failure the store's own reason is already in `problem`, and the
                           // null pointer passes it on unchanged.
                           std::unique_ptr<ServerStore> store = ServerStore::Open(target, problem);
                           if (!store)
                               return nullptr;
                           return std::make_unique<StoreOnServer>(std::move(store));
                       });
    }
    bool Upload(const std::string& target, const CVendorData& vendors,
                const CInventoryData& inventory, std::string& problem) const override {
        // Needs no opened store: `target` goes straight to the static upload.
        return Guarded(false, problem,
                       [&] { return ServerStore::Upload(target, vendors, inventory, problem); });
    }
};

// One constant object without state serves all callers. It lives as long as the module stays
// loaded, so callers must neither delete it nor use it after unloading.
const PostgresModule kModule{};

}  // namespace
}  // namespace tavrin

// C linkage keeps the symbol's name plain, so that it can be looked up by that name at run time.
extern "C" [[gnu::visibility("default")]] const tavrin::ServerModule* tavrin_server_module(
    const tavrin::ModuleStamp* caller) {
    // The data classes cross the boundary by reference, so both sides must agree on their layout.
    // Their sizes stand in the stamp beside the revision and the version, and a difference in any
    // of them makes the stamps unequal.
    const tavrin::ModuleStamp mine{tavrin::kServerModuleRevision,
                                   TAVRIN_VERSION,
                                   {sizeof(tavrin::CVendorData), sizeof(tavrin::CInventoryData)}};
    // A null stamp is refused like one that differs; the caller gets nullptr and no reason.
    return caller != nullptr && *caller == mine ? &tavrin::kModule : nullptr;
}
