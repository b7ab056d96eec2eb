#include "server/ServerModule.h"

#include "data/InventoryData.h"
#include "data/VendorData.h"
#include "platform/module/ProgramModule.h"

namespace tavrin {
namespace {

constexpr char kWhat[] = "the PostgreSQL support of Tallyvane";

struct Loaded {
    const ServerModule* module = nullptr;
    std::string problem;
};

Loaded Load() {
    Loaded loaded;
    auto* entry = reinterpret_cast<ServerModuleEntry*>(
        LoadProgramModule(kServerModuleFile, kServerModuleEntryName, kWhat, loaded.problem));
    if (entry == nullptr)
        return loaded;
    const ServerModuleStamp mine{ServerModuleStamp::kRevision, TAVRIN_VERSION, sizeof(CVendorData),
                                 sizeof(CInventoryData)};
    loaded.module = entry(&mine);
    if (loaded.module == nullptr)
        loaded.problem = std::string(kWhat) + " is not the one of this program (version " +
                         TAVRIN_VERSION + "); install them together";
    return loaded;
}

}  // namespace

const ServerModule* LoadServerModule(std::string& problem) {
    static const Loaded loaded = Load();
    if (loaded.module == nullptr)
        problem = loaded.problem;
    return loaded.module;
}

}  // namespace tavrin
