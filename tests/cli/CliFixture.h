// The command-line tests' fixture: a scratch data directory holding a small
// shop, a settings file of its own, a fixed "today", and the tool run
// in-process.
#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/ToolSettings.h"
#include "data/ActivityStream.h"
#include "data/Clock.h"
#include "data/Dates.h"
#include "platform/settings/SettingsStore.h"
#include "tests/data/DataFixtures.h"

namespace tavrin::testing {

// Builds binary records, stores them as data files and runs the command line on them with its
// output captured in strings. The record helpers start from zeroed records, and RecordBytes or the
// activity stream turns these into the bytes that WriteData stores. SetUp has to come before any
// of the file helpers, because it creates the directory they use. The clock and settings overrides
// are shared by the whole process, so TearDown clears them for the next test.
struct CliResult {
    int status;
    std::string out;
    std::string err;
};

// The lines of a text, without their line breaks.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A final line break adds no empty line, and a last line without one is still returned. A
    // carriage return would stay in the line.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The first cell of every line after the captions.
inline std::vector<std::string> FirstCells(const std::string& text) {
    std::vector<std::string> cells;
    auto lines = Lines(text);
    // Starts past the captions; an empty text gives no cells. A line without a tab is taken whole,
    // since substr cuts an oversized length to the end.
    for (std::size_t i = 1; i < lines.size(); ++i)
        cells.push_back(lines[i].substr(0, lines[i].find('\t')));
    return cells;
}

// The body is copied in as raw bytes with no check of the length, so size must not exceed the
// record's body field.
inline ActivityRecord Activity(int kind, std::string_view date, const void* body,
                               std::size_t size) {
    ActivityRecord a = ZeroRecord<ActivityRecord>();
    a.kind = static_cast<std::uint8_t>(kind);
    SetField(a.date, kDateCapacity, date);
    std::memcpy(a.body, body, size);
    return a;
}
// Takes the size from the body's type. The body must be a plain struct, since its memory is copied
// as it lies.
template <typename Body>
ActivityRecord Activity(int kind, std::string_view date, const Body& body) {
    return Activity(kind, date, &body, sizeof body);
}

// Fields that are not passed stay zero, so equal arguments give equal bytes.
inline CustomerRecord Customer(std::string_view last, std::string_view first,
                               std::string_view city = "") {
    CustomerRecord c = ZeroRecord<CustomerRecord>();
    SetField(c.lastName, last);
    SetField(c.firstName, first);
    SetField(c.city, city);
    return c;
}

// Lays the records end to end exactly as they are in memory, with no header or separator.
template <typename Record>
std::string RecordBytes(const std::vector<Record>& records) {
    return std::string(reinterpret_cast<const char*>(records.data()),
                       records.size() * sizeof(Record));
}

class CliTest : public DataDirTest {
protected:
    static constexpr const char* kFiles[] = {"Vendors.DDG", "Items.DDG", "Activity.DDG",
                                             "Customer.DDG"};

    // The base class goes first because the paths below build on dir_. Only the settings folder is
    // created, not the file, and both settings readers are pointed at the same path.
    void SetUp() override {
        DataDirTest::SetUp();
        settingsFile_ = (dir_ / "settings" / "Tavrin.ini").string();
        std::filesystem::create_directory(dir_ / "settings");
        SettingsStore::SetFileOverrideForTesting(settingsFile_);
        SetToolSettingsFileForTesting(settingsFile_);
        setenv("TZ", "UTC", 1);
        // Makes the C library take up the new zone before MakeLocalDate runs; otherwise the fixed
        // day could depend on the machine's zone.
        tzset();
        Clock::SetNowForTesting(MakeLocalDate(1997, 3, 7));
        data_ = dir_ / "data";
        std::filesystem::create_directory(data_);
    }
    void TearDown() override {
        Clock::SetNowForTesting(std::nullopt);
        SettingsStore::SetFileOverrideForTesting(std::nullopt);
        SetToolSettingsFileForTesting(std::nullopt);
        DataDirTest::TearDown();
    }

    // Puts -C and the data directory before the arguments. The vector is taken by value, so a
    // caller can extend its own list and run it again.
    CliResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"-C", data_.string()});
        std::ostringstream out, err;
        int status = RunCli(std::move(args), out, err);
        return {status, out.str(), err.str()};
    }

    // Replaces any earlier content. Binary mode keeps the bytes unchanged on every platform.
    void WriteData(std::string_view name, std::string_view bytes) const {
        std::ofstream f(data_ / name, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // A file that cannot be opened reads as an empty string.
    std::string ReadData(std::string_view name) const {
        std::ifstream in(data_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Every entry of the data directory: a file's bytes, "<folder>" for a
    // folder. The lock file and the safety copies are not data.
    std::map<std::string, std::string> Snapshot() const {
        // A map sorts by name, so two snapshots compare equal whatever order the directory is
        // listed in.
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(data_)) {
            const std::string name = entry.path().filename().string();
            if (name == ".tavrin.lock" || name == "Backups")
                continue;
            // A FIFO is never opened: reading it would wait for a writer.
            files[name] = entry.is_directory() ? "<folder>"
                          : entry.is_fifo()    ? "<fifo>"
                                               : ReadData(name);
        }
        return files;
    }

    // A small shop. Files are in an order no list shows on its own: vendors
    // unsorted, items unsorted, customers unsorted.
    void WriteShop() {
        WriteData("Vendors.DDG",
                  RecordBytes(std::vector<VendorRecord>{Vendor("Zeta Tools", "Boston", "Z1"),
                                                        Vendor("acme", "boston", "A2"),
                                                        Vendor("Acme Supply", "Bostonia", "A1")}));
        items_ = {Item("Widget", "12", 10, "Zeta Tools"), Item("bolt", "9", 4, "acme"),
                  Item("Anchor", "10a", 1, "acme")};
        WriteData("Items.DDG", RecordBytes(items_));
        // One list per item, in the order of items_. The third stays empty: Anchor has no
        // activities.
        lists_.assign(3, {});
        lists_[0] = {Activity(kOrdered, "1/15/1997", Ordered(5, "Zeta Tools")),
                     Activity(kSold, "1/31/1997", Sold(2, 10, 6, "Doe", "Jo"))};
        lists_[1] = {Activity(kReceived, "12/31/1995", Received(3, "acme", 0.5)),
                     Activity(kSold, "1/1/1997", Sold(1, 2, 1, "Roe", "Al"))};
        // Ties each list to its item by position, so list 0 belongs to Widget. This has to precede
        // building the stream.
        for (std::size_t i = 0; i < lists_.size(); ++i)
            lists_[i].SetItemIndex(static_cast<int>(i));
        std::string stream;
        AppendActivityStream(lists_, stream);
        WriteData("Activity.DDG", stream);
        // Roe and Doe are the buyers in the two sales; Hand appears in no activity.
        WriteData("Customer.DDG", RecordBytes(std::vector<CustomerRecord>{
                                      Customer("Roe", "Al"), Customer("Hand", "Added", "Troy"),
                                      Customer("Doe", "Jo")}));
    }

    std::filesystem::path data_;
    std::string settingsFile_;
    // Kept after writing so that a test can change one list and write the stream again.
    std::vector<ItemRecord> items_;
    std::vector<ActivityList> lists_;
};

}  // namespace tavrin::testing
