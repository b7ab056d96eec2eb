#include "cli/DataSession.h"

#include <stdlib.h>

#include <algorithm>
#include <optional>
#include <system_error>

#include "cli/Command.h"
#include "data/ActivityStream.h"
#include "data/FileIO.h"
#include "data/Records.h"

namespace tavrin {
namespace fs = std::filesystem;
namespace {

// Size of one record of each file that is a bare array of records; 0 for the
// activity stream.
std::size_t RecordSize(std::string_view file) {
    if (file == kVendorsFile)
        return sizeof(VendorRecord);
    if (file == kItemsFile)
        return sizeof(ItemRecord);
    if (file == kCustomerFile)
        return sizeof(CustomerRecord);
    return 0;
}

bool MentionsFile(const std::vector<FileDamage>& damage, std::string_view file) {
    return std::any_of(damage.begin(), damage.end(),
                       [&](const FileDamage& d) { return d.file == file; });
}

constexpr const char* kInventoryFiles[] = {kItemsFile, kActivityFile, kCustomerFile};

}  // namespace

DataSession::DataSession(fs::path directory) : directory_(std::move(directory)) {}

DataSession::~DataSession() {
    // The tables go first: nothing may use the folder after it is gone.
    inventory_.reset();
    vendors_.reset();
    if (!scratch_.empty()) {
        std::error_code ignored;
        fs::remove_all(scratch_, ignored);
    }
}

bool DataSession::MakeScratch(std::string& problem) {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec)
        base = "/tmp";
    std::string pattern = (base / "tavrin-cli-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        problem = "cannot make a scratch folder in " + base.string();
        return false;
    }
    scratch_ = pattern;
    for (const char* name : kDataFiles) {
        fs::path real = fs::absolute(directory_ / name, ec);
        if (ec || !fs::exists(real, ec))
            continue;
        fs::create_symlink(real, scratch_ / name, ec);
        if (ec) {
            problem = "cannot link " + real.string() + " into " + scratch_.string();
            return false;
        }
    }
    return true;
}

bool DataSession::Load(std::string& problem) {
    if (!MakeScratch(problem))
        return false;
    vendors_ = std::make_unique<CVendorData>(scratch_);
    inventory_ = std::make_unique<CInventoryData>(scratch_);
    damage_.clear();

    std::error_code ec;
    const bool vendorsRead = vendors_->LoadVendors() != 0;
    const bool itemsRead = inventory_->LoadInventory() != 0;
    // The tables report a file that is there but cannot be read, and set it
    // aside: here that renames the link in the scratch folder, so their kept
    // copies are of no use to the user and are not passed on.
    for (const auto* found : {&vendors_->LoadDamage(), &inventory_->LoadDamage()}) {
        for (const FileDamage& d : *found)
            damage_.push_back({fs::path(d.file).filename().string(), d.problem, {}});
    }
    // A loader that gives 0 for a file it neither reported nor found missing
    // ran out of memory: the table is not the file's, so no write may use it.
    for (const auto& [name, read] :
         {std::pair{kVendorsFile, vendorsRead}, {kItemsFile, itemsRead}}) {
        if (!read && fs::exists(scratch_ / name, ec) && !MentionsFile(damage_, name))
            damage_.push_back({name, "cannot be read", {}});
    }
    // A file of records that ends inside a record lost the tail of it.
    for (const char* name : kDataFiles) {
        const std::size_t size = RecordSize(name);
        if (size == 0 || MentionsFile(damage_, name))
            continue;
        const auto bytes = fs::file_size(directory_ / name, ec);
        if (!ec && bytes % size != 0)
            damage_.push_back(
                {name,
                 std::to_string(bytes % size) + " bytes at the end do not make a whole record",
                 {}});
    }
    return true;
}

bool DataSession::Publish(std::span<const char* const> files, std::string& problem) {
    std::vector<PendingFile> pending;
    for (const char* name : files) {
        auto bytes = ReadWholeFile(scratch_ / name);
        if (!bytes) {
            problem = std::string("cannot write ") + name;
            return false;
        }
        pending.push_back({directory_ / name, std::move(*bytes)});
    }
    if (!WriteFilesReplacing(pending)) {
        problem = "cannot write the data files in " + directory_.string();
        return false;
    }
    return true;
}

bool DataSession::WriteInventory(std::string& problem) {
    if (!inventory_->WriteInventory()) {
        problem = "cannot write the inventory files";
        return false;
    }
    return Publish(kInventoryFiles, problem);
}

bool DataSession::WriteAll(std::string& problem) {
    if (!inventory_->WriteInventory() || !vendors_->SaveVendors()) {
        problem = "cannot write the data files";
        return false;
    }
    return Publish(kDataFiles, problem);
}

bool DataSession::KeepDamagedFiles(std::string& problem) {
    for (FileDamage& d : damage_) {
        const fs::path path = directory_ / d.file;
        auto bytes = ReadWholeFile(path);
        fs::path copy = bytes ? KeepDamagedCopy(path, *bytes) : fs::path();
        if (copy.empty()) {
            problem = "cannot keep a copy of " + path.string();
            RemoveKeptCopies();
            return false;
        }
        d.keptCopy = copy.string();
    }
    return true;
}

void DataSession::RemoveKeptCopies() {
    for (FileDamage& d : damage_) {
        if (d.keptCopy.empty())
            continue;
        // Only while the file itself is still as it was can its copy go.
        auto copy = ReadWholeFile(d.keptCopy);
        if (copy && copy == ReadWholeFile(directory_ / d.file)) {
            std::error_code ignored;
            fs::remove(d.keptCopy, ignored);
            d.keptCopy.clear();
        }
    }
}

void ReportDamage(const DataSession& session, Reporter& report) {
    for (const FileDamage& d : session.Damage()) {
        std::string message = (session.Directory() / d.file).string() + ": " + d.problem;
        if (!d.keptCopy.empty())
            message += " (an untouched copy is kept as " + d.keptCopy + ")";
        report.Note(message);
    }
}

int LoadSoundData(DataSession& session, Reporter& report) {
    std::string problem;
    if (!session.Load(problem))
        return report.Failure(problem);
    if (session.Damage().empty())
        return kExitOk;
    ReportDamage(session, report);
    return report.Failure("the data files are damaged; nothing was done (see 'tavrin-cli check')");
}

}  // namespace tavrin
