#include "data/SafetyBackup.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <vector>

#include "data/Clock.h"
#include "data/FileIO.h"
#include "data/InventoryData.h"
#include "data/VendorData.h"

namespace tavrin {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t kStampLength = 19;  // "1997-03-07_14-05-09"

// A name this folder's keeper made: the stamp, perhaps "_N", then ".inv".
bool IsSafetyBackupName(const std::string& name) {
    if (name.size() < kStampLength + 4 || !name.ends_with(".inv"))
        return false;
    for (std::size_t i = 0; i < kStampLength; ++i) {
        const char c = name[i];
        const bool separator = i == 4 || i == 7 || i == 13 || i == 16;
        if (i == 10 ? c != '_' : separator ? c != '-' : (c < '0' || c > '9'))
            return false;
    }
    return name.size() == kStampLength + 4 || name[kStampLength] == '_';
}

// 1 for the first copy of a second, N for its "_N".
int CopyNumber(const std::string& name) {
    return name.size() == kStampLength + 4 ? 1 : std::atoi(name.c_str() + kStampLength + 1);
}

void RemoveOldest(const fs::path& folder) {
    std::error_code ec;
    std::vector<std::string> names;
    // Stepped with an error code: a scan that fails part way must not throw
    // out of a change that is already committed.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (IsSafetyBackupName(name))
            names.push_back(std::move(name));
    }
    // By time, then by the number within the second.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int byStamp = a.compare(0, kStampLength, b, 0, kStampLength);
        return byStamp != 0 ? byStamp < 0 : CopyNumber(a) < CopyNumber(b);
    });
    const std::size_t keep = static_cast<std::size_t>(kSafetyBackupsKept);
    for (std::size_t i = 0; i + keep < names.size(); ++i)
        fs::remove(folder / names[i], ec);
}

}  // namespace

std::unique_ptr<StagedFile> StageSafetyBackup(const CInventoryData& inventory,
                                              const CVendorData& vendors, std::string& problem) {
    const fs::path folder = inventory.Directory() / kSafetyBackupFolder;
    std::error_code ec;
    fs::create_directory(folder, ec);
    if (ec) {
        problem = ec.message();
        return nullptr;
    }
    RemoveAbandonedTemporaries(folder);  // of copies whose writer was killed
    const std::time_t now = Clock::Now();
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    // After every copy of the same second, even when the first of them has
    // been removed already: the newest must sort last.
    int last = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (IsSafetyBackupName(name) && name.starts_with(stamp))
            last = std::max(last, CopyNumber(name));
    }
    if (ec) {  // the next number is not known: a copy might be written over
        problem = ec.message();
        return nullptr;
    }
    const fs::path path =
        folder / (std::string(stamp) + (last == 0 ? "" : "_" + std::to_string(last + 1)) + ".inv");
    std::string own;  // a failure of the backup's own, not of the file
    auto copy = std::make_unique<StagedFile>(
        path, [&](FileSink& out) { return inventory.WriteBackup(out, vendors, &own) == kDone; });
    if (copy->Error() != 0) {
        problem = own.empty() ? std::generic_category().message(copy->Error()) : own;
        return nullptr;
    }
    return copy;
}

bool SettleSafetyBackup(StagedFile& copy, std::string& problem) {
    if (const int error = copy.Place(); error != 0) {
        problem = std::generic_category().message(error);
        return false;
    }
    RemoveOldest(copy.Path().parent_path());
    return true;
}

fs::path WriteSafetyBackup(const CInventoryData& inventory, const CVendorData& vendors,
                           std::string& problem) {
    std::unique_ptr<StagedFile> copy = StageSafetyBackup(inventory, vendors, problem);
    if (!copy || !SettleSafetyBackup(*copy, problem))
        return {};
    return copy->Path();
}

}  // namespace tavrin
