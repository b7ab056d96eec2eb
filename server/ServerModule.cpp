/*
 * Asks for the PostgreSQL module's offer, naming its file, entry point and expected build.
 */
#include "server/ServerModule.h"

#include "data/InventoryData.h"
#include "data/VendorData.h"

namespace tavrin {

const ServerModule* LoadServerModule(std::string& problem) {
    // Tables cross into the module by reference, so both sides need one class layout; hence the
    // sizes.
    return LoadModuleOffer<ServerModule>(
        kServerModuleFile, kServerModuleEntryName, "the PostgreSQL support of Tallyvane",
        {kServerModuleRevision, TAVRIN_VERSION, {sizeof(CVendorData), sizeof(CInventoryData)}},
        problem);
}

}  // namespace tavrin
