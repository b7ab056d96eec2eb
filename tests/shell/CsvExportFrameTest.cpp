// File > Export as CSV from every list window: the list as shown, in the
// tool's CSV format, through the save dialog and the guard against writing
// onto a data file.
#include <QTableView>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "data/ActivityStream.h"
#include "data/CsvReader.h"
#include "data/DataFixtures.h"
#include "data/FixedText.h"
#include "resources/CommandIds.h"
#include "shell/FrameView.h"
#include "tests/shell/ShellFixture.h"
#include "views/OwnerDrawListView.h"

namespace tavrin::test {
namespace {

using tavrin::testing::Item;
using tavrin::testing::Sold;
using tavrin::testing::Vendor;

// Starts from a zeroed record so that the bytes the sale does not fill have a known value. The
// date is stored as the text given, which lets a test write one that is no date at all.
ActivityRecord Sale(std::string_view date, const SoldActivity& body) {
    ActivityRecord a = ZeroRecord<ActivityRecord>();
    a.kind = kSold;
    SetField(a.date, kDateCapacity, date);
    std::memcpy(a.body, &body, sizeof body);
    return a;
}

// The records' memory as it stands, with no header or separator: two records give 2 *
// sizeof(Record) bytes. Record must be a plain fixed-size struct for this to be valid.
template <typename Record>
std::string Bytes(const std::vector<Record>& records) {
    return std::string(reinterpret_cast<const char*>(records.data()),
                       records.size() * sizeof(Record));
}

class CsvExportFrameTest : public ShellTest {
protected:
    // Writes the files directly instead of through the data classes, so that the names can hold
    // what is hard for a CSV: a comma, quotes, a letter outside ASCII and a leading equals sign.
    void WriteShop() {
        Write("Vendors.DDG",
              Bytes(std::vector<VendorRecord>{Vendor("Zeta, \"Z\" Tools", "Köln", "Z1"),
                                              Vendor("=Acme", "Boston", "A1")}));
        Write("Items.DDG", Bytes(std::vector<ItemRecord>{Item("Anvil", "1", 3, "=Acme"),
                                                         Item("Bolt", "2", 10, "=Acme")}));
        // One list per item, in the order of Items.DDG: index 0 is Anvil's and index 1 is Bolt's.
        std::vector<ActivityList> lists(2);
        for (std::size_t i = 0; i < lists.size(); ++i)
            lists[i].SetItemIndex(static_cast<int>(i));
        lists[0].push_back(Sale("1/31/1997", Sold(2, 10, 6, "Doe", "Jo")));
        lists[1].push_back(Sale("someday", Sold(1, 2, 1, "Roe", "Al")));
        std::string stream;
        AppendActivityStream(lists, stream);
        Write("Activity.DDG", stream);
    }
    // Binary mode keeps the byte order mark and line ends untouched. A file that cannot be opened
    // reads as an empty string, which the callers' comparisons then report.
    std::string ReadFile(const std::filesystem::path& path) const {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(CsvExportFrameTest, EveryListWritesItsRowsAsShownInTheToolsCsv) {
    WriteShop();
    CMainFrame& frame = Start();
    const struct {
        int view;
        const char* header;
    } lists[] = {
        {ID_VIEW_VENDORS, "Vendor Name,Vendor ID,Primary Contact,City,State,Zip,Phone"},
        {ID_VIEW_ITEMS, "Item Name,Number,Primary Vendor,Cost,Stocked,Ordered,Selling Price"},
        {ID_VIEW_ACTIVITIES, "Item Name,Type,Date,Stored Date,Quantity,Cost,Price,Vendor"},
        {ID_VIEW_CUSTOMERS, "Last Name,First Name,Street,City,State,Zip,Phone"},
    };
    // Each list is exported by the same command; only the active view decides what is written.
    for (const auto& list : lists) {
        SCOPED_TRACE(list.header);
        frame.RunCommand(list.view);
        auto* view = dynamic_cast<COwnerDrawListView*>(frame.ActiveView()->Widget());
        ASSERT_NE(view, nullptr);
        // Named after the view's command id, so no list is written over the one before it and no
        // overwrite question comes up.
        const std::filesystem::path out = dir_ / (std::to_string(list.view) + ".csv");
        // Forgets the earlier rounds' dialogs, so that the count of 1 below is for this export
        // alone.
        FileDialog::ClearAsked();
        FileDialog::SetNextPath(out.string());
        ASSERT_TRUE(frame.RunCommand(ID_FILE_EXPORT_CSV));
        ASSERT_EQ(FileDialog::Asked().size(), 1u);
        EXPECT_TRUE(FileDialog::Asked()[0].save);
        EXPECT_EQ(FileDialog::Asked()[0].defaultExtension, "csv");

        const std::string csv = ReadFile(out);
        // Has to be an ASSERT: the substr(3) that follows throws if the file is shorter than these
        // three bytes.
        ASSERT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF") << "a spreadsheet then reads UTF-8";
        EXPECT_EQ(csv.substr(3, std::string_view(list.header).size()), list.header);
        std::vector<CsvRow> rows;
        CsvReadError error;
        ASSERT_TRUE(ReadCsv(csv, rows, error)) << error.reason;
        // One row more than the view shows, for the header; view row r is therefore CSV row r + 1.
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(view->RowCount()) + 1);
        for (int r = 0; r < view->RowCount(); ++r) {
            // The first cell is the row's name, as shown; a spreadsheet's
            // formula sign is guarded.
            std::string shown = view->RowCells(r)[0];
            // The vendor shown as =Acme is expected in the file as '=Acme, with an apostrophe in
            // front. The equals sign is the only such sign this data begins a name with.
            if (!shown.empty() && shown[0] == '=')
                shown = "'" + shown;
            EXPECT_EQ(rows[static_cast<std::size_t>(r) + 1].cells[0], shown) << r;
        }
    }
    // A clean export says nothing, so any message box during the whole run fails the test and is
    // printed with its title and text.
    for (const ShownMessage& m : MessageBox::Shown())
        ADD_FAILURE() << m.title << ": " << m.textUtf8;
}

TEST_F(CsvExportFrameTest, NeverOntoADataFile) {
    WriteShop();
    CMainFrame& frame = Start();
    // The file's bytes are taken before the export and compared afterwards, so even a partial
    // write would show.
    const std::string before = Read("Items.DDG");
    FileDialog::SetNextPath(Data("Items.DDG").string());
    // The command still returns true when the export is refused; the refusal is seen only in the
    // message and the unchanged file.
    ASSERT_TRUE(frame.RunCommand(ID_FILE_EXPORT_CSV));
    EXPECT_EQ(Read("Items.DDG"), before);
    // After the overwrite prompt, the refusal.
    ASSERT_FALSE(MessageBox::Shown().empty());
    EXPECT_EQ(MessageBox::Shown().back().title, "Export as CSV");
    EXPECT_NE(MessageBox::Shown().back().textUtf8.find("is one of the data files"),
              std::string::npos);
}

}  // namespace
}  // namespace tavrin::test
