/*
 * Reads the four data files and the journal beside them, applies the journal's entries to the
 * records in memory, and commits the result with the position up to which entries were applied.
 * The whole run holds the commit lock, and a file or entry it cannot use ends it before the
 * commit. The background class puts this on a thread of its own, where an atomic flag tells a run
 * in progress from a finished thread still to be joined.
 */
#include "data/Checkpoint.h"

#include <cerrno>
#include <new>
#include <vector>

#include "data/ActivityStream.h"
#include "data/ByteStream.h"
#include "data/DataFiles.h"
#include "data/FileCommit.h"
#include "data/Journal.h"

namespace tavrin {
namespace fs = std::filesystem;
namespace {

// Marks the directory's checkpoint as running for its length.
class RunningMark {
public:
    explicit RunningMark(fs::path directory) : directory_(std::move(directory)) {
        SetCheckpointRunning(directory_, true);
    }
    ~RunningMark() { SetCheckpointRunning(directory_, false); }
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;

private:
    fs::path directory_;
};

// Refuses a length that is not a whole number of records, as RecordsOf would drop the odd bytes:
// with records of 100 bytes, a file of 250 would come back as two.
template <typename Record>
bool ReadRecords(const fs::path& path, std::vector<Record>& out) {
    FileContents file = ReadFileContents(path);
    if (file.state != FileContents::State::kRead || file.bytes.size() % sizeof(Record) != 0)
        return false;
    out = RecordsOf<Record>(file.bytes);
    return true;
}

// Nothing done: what the journal holds stays there for the next run or the
// program's own commit at close.
SaveResult LeftAsItIs() {
    return SaveResult();
}

}  // namespace

SaveResult CheckpointJournal(const fs::path& directory) {
    const fs::path dir = directory.empty() ? fs::path(".") : directory;
    std::unique_lock<std::recursive_mutex> turn = CommitLock();
    // Declared after the lock and so destroyed before it: the mark comes off while the lock is
    // still held.
    const RunningMark running(dir);
    try {
        std::vector<VendorRecord> vendors;
        std::vector<ItemRecord> items;
        std::vector<ActivityList> lists;
        std::vector<CustomerRecord> customers;
        // Outlives the block below, whose end closes the read before the commit starts.
        std::uint64_t appliedTo = 0;
        {
            const ConsistentRead read(dir);
            if (!read.Recovery().Saved())
                return read.Recovery();
            const std::optional<JournalStamp> stamp = JournalStampOf(dir);
            if (!stamp)
                return LeftAsItIs();
            // Only what stood when the run began: entries appended meanwhile
            // stay in the journal.
            const JournalRead journal = ReadJournal(dir, stamp->size);
            if (journal.state != JournalRead::State::kApplies || !journal.problem.empty())
                return LeftAsItIs();
            // Files a load would have to mend are the program's to write.
            if (!ReadRecords(dir / kVendorsFile, vendors) ||
                !ReadRecords(dir / kItemsFile, items) ||
                !ReadRecords(dir / kCustomerFile, customers))
                return LeftAsItIs();
            FileContents stream = ReadFileContents(dir / kActivityFile);
            if (stream.state != FileContents::State::kRead)
                return LeftAsItIs();
            // One list per item, so the sizing has to come after the items are read and before the
            // stream is.
            lists.resize(items.size());
            if (!ReadActivityStream(stream, lists).problem.empty())
                return LeftAsItIs();
            // A change that fails to apply may leave these tables half changed; they are copies,
            // so the files are untouched.
            if (!ApplyVendorChanges(journal.changes, vendors) ||
                !ApplyInventoryChanges(journal.changes, items, lists, customers))
                return LeftAsItIs();
            appliedTo = journal.end;
        }
        // The writers hold references to the tables above, which must stay as they are until the
        // commit returns.
        const FileToCommit files[] = {
            {dir / kVendorsFile,
             [&](FileSink& out) { return out.Write(RecordBytes(vendors.data(), vendors.size())); }},
            {dir / kItemsFile,
             [&](FileSink& out) { return out.Write(RecordBytes(items.data(), items.size())); }},
            {dir / kActivityFile,
             [&](FileSink& out) {
                 return ProduceActivityStream(
                     lists, [&out](std::string_view piece) { return out.Write(piece); });
             }},
            {dir / kCustomerFile,
             [&](FileSink& out) {
                 return out.Write(RecordBytes(customers.data(), customers.size()));
             }},
        };
        return CommitJournalPrefix(dir, files, appliedTo);
    } catch (const std::bad_alloc&) {
        return SaveResult::Failed(kJournalFile, ENOMEM);
    }
}

BackgroundCheckpoint::BackgroundCheckpoint(fs::path directory) : directory_(std::move(directory)) {}

// The thread uses this object's members, so it must end before they go.
BackgroundCheckpoint::~BackgroundCheckpoint() {
    Wait();
}

template <typename Work>
void BackgroundCheckpoint::Run(Work work) {
    if (running_.load())
        return;
    // A finished run leaves its thread joinable, and assigning over a joinable std::thread ends
    // the program.
    if (thread_.joinable())
        thread_.join();
    // Set before the thread exists: set afterwards, it could overwrite the false of a quick run
    // and block every later one.
    running_.store(true);
    try {
        thread_ = std::thread([this, work] {
            work();
            running_.store(false);
        });
    } catch (const std::system_error&) {
        running_.store(false);  // no thread: the window's thread does it when needed
    }
}

void BackgroundCheckpoint::Start() {
    // A run that fails leaves the journal whole: the next run, or the commit
    // at close, writes what it holds.
    Run([this] { (void)CheckpointJournal(directory_); });
}

void BackgroundCheckpoint::StartTakingBase() {
    Run([this] { (void)CurrentBase(directory_); });
}

void BackgroundCheckpoint::Wait() {
    if (thread_.joinable())
        thread_.join();
}

}  // namespace tavrin
