/*
 * Reads the data files into a vendor table and an inventory table, and puts a command's changes to
 * them back, either in the directory or in the server's database. With a server, Load first
 * downloads the files into the directory and then reads them like local ones, while locking,
 * writing and safety copies branch on `server_`. The writes and the safety copy dereference the
 * tables, so a load has to come first. KeepSafetyCopy before the write is paired with
 * SettleSafetyCopy after it. Damage found by Load does not make it fail but collects in `damage_`
 * for the caller to judge.
 */
#include "cli/DataSession.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <system_error>

#include "cli/Command.h"
#include "data/ActivityStream.h"
#include "data/FileCommit.h"
#include "data/FileIO.h"
#include "data/ItemGroupIndex.h"
#include "data/Journal.h"
#include "data/Records.h"
#include "data/SafetyBackup.h"
#include "server/ServerModule.h"

namespace tavrin {
namespace fs = std::filesystem;
namespace {

// Lets the loads add an entry of their own only for a file that has none yet, so that the loader's
// more exact finding is not followed by a second, vaguer one.
bool MentionsFile(const std::vector<FileDamage>& damage, std::string_view file) {
    return std::any_of(damage.begin(), damage.end(),
                       [&](const FileDamage& d) { return d.file == file; });
}

// "10 seconds", or the test's shorter bound in milliseconds.
std::string WaitLimitText() {
    const auto limit = ReaderWait::Limit();
    // A limit of 2000 ms reads "2 seconds"; 1500 stays "1500 ms", since the division would cut it
    // to 1.
    if (limit.count() % 1000 == 0)
        return std::to_string(limit.count() / 1000) + " seconds";
    return std::to_string(limit.count()) + " ms";
}

}  // namespace

// Nothing is read or locked here. A null `server` means the files in `directory` are the data
// themselves; a null `report` makes a wait in Load silent.
DataSession::DataSession(fs::path directory, Reporter* report, InventoryServer* server)
    : directory_(std::move(directory)), report_(report), server_(server) {}

// With a server `file` plays no part: the directory then holds just a downloaded copy, which would
// mean nothing to the user.
std::string DataSession::Where(const char* file) const {
    if (server_ != nullptr)
        return "the database " + server_->Describe();
    return (directory_ / file).string();
}

// Leaves the server's inventory as files in `directory_`, where the rest of Load finds them. A
// failed read gets the database's name put before its reason; a failed WriteImages passes its own
// text on.
bool DataSession::DownloadFromServer(std::string& problem) {
    InventoryImages images;
    if (!server_->Load(images, problem)) {
        problem = "cannot read the inventory from " + server_->Describe() + ": " + problem;
        return false;
    }
    return server_->WriteImages(images, directory_, problem);
}

// Every write method ends here when there is a server, so both tables go in one commit whichever
// of them was asked for. They are marked as written only on kCommitted; after a conflict or a
// failure they keep their state, and on a conflict `problem` stays as the server's Commit left it.
bool DataSession::CommitToServer(std::string& problem) {
    switch (server_->Commit(*vendors_, *inventory_, problem)) {
        case InventoryServer::Outcome::kCommitted:
            vendors_->MarkWritten();
            inventory_->MarkWritten();
            return true;
        case InventoryServer::Outcome::kConflict:
            return false;
        case InventoryServer::Outcome::kFailed:
            problem = "cannot change the inventory in " + server_->Describe() + ": " + problem +
                      "; nothing was changed";
            return false;
    }
    return false;
}

// Takes the lock that keeps other runs away from the data: the server's own, or the directory's
// lock file. The latter is held in the member `runLock_`, so it outlasts this call and covers the
// load and the write that follow.
bool DataSession::BeginChange(std::string& problem) {
    if (server_ != nullptr)
        return server_->LockForChange(problem);
    RunLock::Attempt attempt;
    attempt.holder = RunLock::kToolHolder;
    switch (RunLock::TryAcquire(directory_, runLock_, &attempt)) {
        case RunLock::Outcome::kHeld:
        // Where no lock file can be made nothing can be written either, and
        // the write itself says so.
        case RunLock::Outcome::kUnavailable:
            return true;
        case RunLock::Outcome::kBusy:
            problem = "the data files in " + directory_.string() +
                      " are in use (Tallyvane or another tavrin-cli has them open); nothing was "
                      "changed";
            return false;
        case RunLock::Outcome::kRefused:
            problem = "cannot lock the data files in " + directory_.string() +
                      " against the program and other runs of the tool: its lock file " +
                      RunLock::kFileName + " " + attempt.problem + "; nothing was changed";
            return false;
    }
    return false;
}

// Starts over with new, read-only tables and an empty damage list, so a session can be loaded
// again. False means that the files could not be read at a settled moment (download failed, still
// being saved, or an earlier commit unfinished). True does not mean sound data: callers must look
// at the damage list, as LoadSoundData does. The narrower scopes fill just part of the inventory
// table and leave the vendors unread.
bool DataSession::Load(std::string& problem, Scope scope) {
    oneItem_ = false;
    vendors_ = std::make_unique<CVendorData>(directory_);
    inventory_ = std::make_unique<CInventoryData>(directory_);
    vendors_->SetLoadMode(LoadMode::kReadOnly);
    inventory_->SetLoadMode(LoadMode::kReadOnly);
    inventory_->SetLoadFindsEarliestDate(findEarliest_);
    damage_.clear();
    if (server_ != nullptr && !DownloadFromServer(problem))
        return false;

    // Stays in scope until the function returns, so every load below runs while it exists. The
    // check for another program's saving and for an unfinished commit must precede the loads, or
    // they could mix files from before and after a change.
    const ConsistentRead read(directory_, [this] {
        if (report_ != nullptr)
            report_->Note("another program is saving the data files in " + directory_.string() +
                          "; waiting for it to finish (at most " + WaitLimitText() + ")");
    });
    if (read.InUse()) {
        problem = "the data files in " + directory_.string() +
                  " are in use: another program is still saving them; nothing was done";
        return false;
    }
    if (!read.Recovery().Saved()) {
        const SaveResult& recovery = read.Recovery();
        // What is wrong with the record itself, the lines below tell.
        const bool told = recovery.file == kCommitRecordName && recovery.error == 0;
        problem = "an earlier change to the data files in " + directory_.string() +
                  " cannot be finished" +
                  (told ? "" : ": " + recovery.file + ": " + recovery.Reason()) +
                  "; nothing was done";
        for (const std::string& line : DescribeCommit(InspectCommit(directory_), directory_))
            problem += "\n  " + line;
        problem +=
            "\n'tavrin-cli recover' tells what it left; 'tavrin-cli recover --discard' sets "
            "it aside into " +
            std::string(kSafetyBackupFolder) + " and leaves the data files as they are";
        return false;
    }
    std::error_code ec;
    // A journal's sales may add customers: then the whole load applies it.
    if (scope == Scope::kCustomers && !JournalStampOf(directory_) &&
        inventory_->LoadCustomers() == kDone) {
        // Only the customer file was read, so only that one is checked for a cut-off record. If
        // LoadCustomers did not finish, control goes on to the whole load below instead of
        // stopping here.
        damage_ = inventory_->LoadDamage();
        AddPartialRecordDamage(kCustomerFile);
        return true;
    }
    if (scope == Scope::kItemFigures) {
        // An items file that does not exist is not damage. One that exists, was not read and was
        // not reported by the loader is entered as a lack of memory, so that an empty table cannot
        // pass for an empty file.
        const bool itemsRead = inventory_->LoadItemFigures() == kDone;
        damage_ = inventory_->LoadDamage();
        if (!itemsRead && fs::exists(directory_ / kItemsFile, ec) &&
            !MentionsFile(damage_, kItemsFile))
            damage_.push_back({kItemsFile, "there is not enough memory to read it", {}});
        AddPartialRecordDamage(kItemsFile);
        return true;
    }
    // Both loads run even if the first one fails, so that a single run can report the damage in
    // both tables' files.
    const bool vendorsRead = vendors_->LoadVendors() == kDone;
    const bool itemsRead = inventory_->LoadInventory() == kDone;
    for (const auto* found : {&vendors_->LoadDamage(), &inventory_->LoadDamage()})
        damage_.insert(damage_.end(), found->begin(), found->end());
    // A loader that gives 0 for a file it neither reported nor found missing
    // ran out of memory: the table is not the file's, so no write may use it.
    for (const auto& [name, read] :
         {std::pair{kVendorsFile, vendorsRead}, {kItemsFile, itemsRead}}) {
        if (!read && fs::exists(directory_ / name, ec) && !MentionsFile(damage_, name))
            damage_.push_back({name, "there is not enough memory to read it", {}});
    }
    AddPartialRecordDamage(nullptr);
    return true;
}

// The quick way in for a command that needs one item. Whatever is out of the ordinary (a server, a
// save in progress, an unfinished commit, damaged vendors) gives kWholeLoad without a message: the
// caller then turns to Load, which finds the same trouble and words it.
CInventoryData::OneItemLoad DataSession::LoadOneItem(std::string_view name,
                                                     const CInventoryData::ItemChooser& choose,
                                                     bool vendors) {
    using Outcome = CInventoryData::OneItemLoad;
    if (server_ != nullptr)
        return Outcome::kWholeLoad;
    // A commit to finish, or another program saving: the whole load tells.
    const ConsistentRead read(directory_);
    if (read.InUse() || !read.Recovery().Saved())
        return Outcome::kWholeLoad;
    vendors_ = std::make_unique<CVendorData>(directory_);
    inventory_ = std::make_unique<CInventoryData>(directory_);
    vendors_->SetLoadMode(LoadMode::kReadOnly);
    inventory_->SetLoadMode(LoadMode::kReadOnly);
    damage_.clear();
    if (vendors && (vendors_->LoadVendors() != kDone || !vendors_->LoadDamage().empty())) {
        // The failed load may have left some rows behind, so the table is replaced by an empty
        // one.
        vendors_ = std::make_unique<CVendorData>(directory_);
        return Outcome::kWholeLoad;
    }
    const Outcome outcome = inventory_->LoadOneItem(name, choose);
    // From here on this flag tells RecordChanges that the tables are not the whole files, so that
    // it appends to the journal and does not hand them over as complete. Load clears it.
    oneItem_ = outcome == Outcome::kLoaded;
    return outcome;
}

void DataSession::KeepItemGroupIndex(const DataFileIdentities& loaded) {
    if (server_ == nullptr && !oneItem_)
        (void)WriteItemGroupIndex(directory_, loaded);  // only a cache
}

// `only` limits the check to one file, for the scopes that read no other; null checks each name in
// kDataFiles. Files already in the list are passed over.
void DataSession::AddPartialRecordDamage(const char* only) {
    // A file of records that ends inside a record lost the tail of it.
    for (const char* name : kDataFiles) {
        if ((only != nullptr && only != std::string_view(name)) || MentionsFile(damage_, name))
            continue;
        if (std::string problem = PartialRecordProblem(directory_, name); !problem.empty())
            damage_.push_back({name, std::move(problem), {}});
    }
}

// Turns a save's outcome into the bool and message the callers pass on. kPending gives false as
// well, although the change is saved and will be completed later, so false alone does not prove
// that nothing changed; the text tells the two apart.
bool DataSession::Commit(const SaveResult& result, std::string& problem) const {
    switch (result.state) {
        case SaveResult::State::kSaved:
            return true;
        case SaveResult::State::kFailed:
            problem = "cannot write " + result.file + " in " + directory_.string() + ": " +
                      result.Reason() + "; nothing was changed";
            return false;
        case SaveResult::State::kPending:
            problem = "the change is saved in " + directory_.string() + ", but " + result.file +
                      " could not be replaced yet: " + result.Reason() +
                      "; the change is completed the next time the data files are read";
            return false;
    }
    return false;
}

bool DataSession::WriteVendors(std::string& problem) {
    if (server_ != nullptr)
        return CommitToServer(problem);
    SaveResult result;
    (void)vendors_->SaveVendors(&result);  // `result` says how it went
    return Commit(result, problem);
}

bool DataSession::WriteInventory(std::string& problem) {
    if (server_ != nullptr)
        return CommitToServer(problem);
    // The journal's changes may reach the vendors too: a commit beside it
    // writes every file.
    if (JournalStampOf(directory_))
        return WriteAll(problem);
    SaveResult result;
    (void)inventory_->WriteInventory(&result);  // `result` says how it went
    return Commit(result, problem);
}

bool DataSession::WriteAll(std::string& problem) {
    if (server_ != nullptr)
        return CommitToServer(problem);
    return Commit(WriteAllDataFiles(*vendors_, *inventory_), problem);
}

// After a one-item load only that item's changes are appended to the journal; otherwise both
// tables go to the free function. False with `problem` left untouched means that this change
// cannot be appended from a one-item load, not that a write failed, so a caller has to tell that
// apart from a false with a message.
bool DataSession::RecordChanges(std::string& problem) {
    if (server_ != nullptr)
        return CommitToServer(problem);
    if (oneItem_) {
        // A change that is no entry of records (the customers sorted anew)
        // takes the whole files.
        if (!inventory_->Changes().Tracked())
            return false;
        std::optional<JournalStamp> stamp = inventory_->JournalSeen();
        const SaveResult appended =
            AppendJournalEntry(directory_, inventory_->OneItemChanges(), BaseState{}, stamp);
        if (appended.Saved()) {
            inventory_->ChangesJournaled(stamp);
            return true;
        }
        // Tested before Commit, which would report it as a failed write.
        if (appended.detail == kJournalNotOurs)
            return false;
        return Commit(appended, problem);
    }
    // The qualifier is needed: inside the class, the plain name finds this method and hides the
    // free function.
    return Commit(tavrin::RecordChanges(*vendors_, *inventory_), problem);
}

// Tries links first and stages a full copy only if linking gave nothing. Which way was taken is
// remembered in `linkedCopy_` or `safetyCopy_`, and SettleSafetyCopy goes by these.
bool DataSession::KeepSafetyCopy(std::string& problem) {
    // The server keeps no Backups folder; its own backups are the server's.
    if (server_ != nullptr)
        return true;
    if (!LinkSafetyCopy(*inventory_, *vendors_).empty()) {
        linkedCopy_ = true;
        return true;
    }
    std::string reason;
    safetyCopy_ = StageSafetyBackup(*inventory_, *vendors_, reason);
    if (safetyCopy_) {
        safetyCopyRides_.emplace(*safetyCopy_);
        return true;
    }
    problem = "cannot write the safety copy of the data into " +
              (directory_ / kSafetyBackupFolder).string() + ": " + reason + "; nothing was changed";
    return false;
}

// Ends what KeepSafetyCopy began. Linked copies are already in place, so all that is left is
// pruning; a staged one is settled here. With a server neither is set and nothing happens, and a
// second call is harmless because both are cleared.
bool DataSession::SettleSafetyCopy(std::string& problem) {
    if (!safetyCopy_) {
        if (linkedCopy_)
            PruneSafetyCopies(directory_);
        linkedCopy_ = false;
        return true;
    }
    // Made from `*safetyCopy_`, so it has to end before that copy is settled and destroyed.
    safetyCopyRides_.reset();
    std::string reason;
    const bool settled = SettleSafetyBackup(*safetyCopy_, reason);
    safetyCopy_.reset();
    if (!settled)
        problem = "cannot write the safety copy of the data into " +
                  (directory_ / kSafetyBackupFolder).string() + ": " + reason;
    return settled;
}

// All or nothing: if one damaged file cannot be copied, the copies made before it are removed
// again and the caller gets the reason. On success each entry's keptCopy names its copy, which
// ReportDamage then mentions.
bool DataSession::KeepDamagedFiles(std::string& problem) {
    for (FileDamage& d : damage_) {
        const fs::path path = directory_ / d.file;
        FileContents bytes = ReadFileContents(path);
        fs::path copy = bytes.state == FileContents::State::kRead
                            ? KeepDamagedCopy(path, bytes.bytes)
                            : fs::path();
        if (copy.empty()) {
            // If the file was read, it was the copying that failed and errno holds the cause; a
            // call put between KeepDamagedCopy and this line could overwrite it.
            const std::string reason =
                bytes.state == FileContents::State::kRead ? std::generic_category().message(errno)
                : bytes.state == FileContents::State::kNoMemory
                    ? std::generic_category().message(ENOMEM)
                    : (bytes.reason.empty() ? std::string("it cannot be read") : bytes.reason);
            problem = "cannot keep a copy of " + path.string() + ": " + reason;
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
        // If a write has replaced the file since, the bytes differ, and the copy of the old
        // contents stays with keptCopy still naming it.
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

// The load for commands that refuse damaged data. The result is 0 only for sound data, so callers
// can write `if (int s = LoadSoundData(...)) return s;`. With two damaged files the user sees two
// notes, one for each, and then the closing failure.
int LoadSoundData(DataSession& session, Reporter& report, DataSession::Scope scope) {
    std::string problem;
    if (!session.Load(problem, scope))
        return report.Failure(problem);
    if (session.Damage().empty())
        return kExitOk;
    ReportDamage(session, report);
    return report.Failure("the data files are damaged; nothing was done (see 'tavrin-cli check')");
}

}  // namespace tavrin
