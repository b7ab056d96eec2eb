/*
 * Runs ExportList and PrintList on a made-up list and compares the files they leave on disk with
 * the text BuildListText gives for the same rows. A test first queues the dialog answers it needs,
 * then makes the call, then reads back what the dialogs were asked and which messages were shown.
 * The fixture pins the clock and supplies a temporary folder, which also serves as the working
 * folder unless a test names another. Printed output goes to a PDF and is read back as page texts.
 */
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data/Clock.h"
#include "data/Dates.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/PrintDialog.h"
#include "reports/ListPrint.h"
#include "reports/PdfText.h"

namespace tavrin {
namespace {

// A two-column list whose rows are made on request.
class FakeList : public IListSource {
public:
    explicit FakeList(int rows) : rows_(rows) {}
    int ColumnCount() const override { return 2; }
    std::string ColumnCaption(int column) const override {
        return column == 0 ? "Vendor Name" : "City";
    }
    // Expected() repeats these captions and widths by hand, so a change here must be made there
    // too or the text comparisons fail.
    int ColumnWidth(int column) const override { return column == 0 ? 100 : 300; }
    int RowCount() const override { return rows_; }
    // Rows count from 0, so a list of 120 ends with "Vendor 119".
    std::vector<std::string> RowCells(int row) const override {
        return {"Vendor " + std::to_string(row), "Town " + std::to_string(row)};
    }
    std::vector<std::vector<std::string>> AllRows() const {
        std::vector<std::vector<std::string>> out;
        for (int i = 0; i < rows_; ++i)
            out.push_back(RowCells(i));
        return out;
    }

private:
    int rows_;
};

// Reads in binary so that line ends are compared as written. A file that cannot be opened gives an
// empty string, not an error.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class ListPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes gtest skip the test body, so no test runs without its folder.
        ASSERT_TRUE(dir_.isValid());
        Clock::SetNowForTesting(kToday);
        settings_.company = "Merrow Hardware";
    }
    // The pinned time outlives the fixture object, so it is cleared for the tests that follow.
    void TearDown() override { Clock::SetNowForTesting(std::nullopt); }

    // The day is passed in directly here, while ExportList and PrintList are given none, so the
    // texts agree only if those use the pinned day.
    std::string Expected(const FakeList& list) const {
        const std::vector<std::string> captions{"Vendor Name", "City"};
        const std::vector<int> widths{100, 300};
        return BuildListText(captions, widths, list.AllRows(), settings_, "Vendor List", kToday);
    }
    std::string PathOf(const char* name) const { return dir_.filePath(name).toStdString(); }

    const std::time_t kToday = MakeLocalDate(1997, 3, 7);
    QTemporaryDir dir_;
    ListPrintSettings settings_;
    // Members are destroyed in reverse order, so the three dialog scopes end before the temporary
    // folder is removed.
    FileDialog::TestScope files_;
    MessageBox::TestScope messages_;
    PrintDialog::TestScope printDialog_;
};

TEST_F(ListPrintTest, ExportAsksForATextFileAndWritesTheList) {
    FakeList list(3);
    // The path is given without an extension; the file is looked for below as vendors.txt.
    FileDialog::SetNextPath(PathOf("vendors"));
    ASSERT_TRUE(ExportList(nullptr, list, "Vendor List", settings_, dir_.path().toStdString()));

    ASSERT_EQ(FileDialog::Asked().size(), 1u);
    const FileDialogRequest& asked = FileDialog::Asked()[0];
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(asked.defaultExtension, "txt");
    EXPECT_EQ(asked.fileName, "*.txt");
    EXPECT_EQ(asked.filter, "");
    EXPECT_EQ(asked.flags, FileFlag::HideReadOnly | FileFlag::OverwritePrompt);

    EXPECT_EQ(ReadAll(PathOf("vendors.txt")), Expected(list)) << "the default extension is added";
    EXPECT_FALSE(QFile::exists(dir_.filePath("temp.prn")));
    EXPECT_TRUE(PrintDialog::Asked().empty()) << "exporting prints nothing";
}

TEST_F(ListPrintTest, ExportOverAnExistingFileAsksFirst) {
    FakeList list(2);
    const std::string path = PathOf("old.txt");
    // The unnamed stream closes at the end of the statement, so the old text is on disk before the
    // export starts.
    std::ofstream(path) << "old";

    // No: back to the dialog, which is then cancelled; the file is untouched.
    FileDialog::SetNextPath(path);
    MessageBox::SetNextAnswer(MsgResult::No);
    FileDialog::SetNextCancel();
    EXPECT_FALSE(ExportList(nullptr, list, "Vendor List", settings_, dir_.path().toStdString()));
    // The refusal leads to a second request, which takes the queued cancel.
    EXPECT_EQ(FileDialog::Asked().size(), 2u);
    EXPECT_EQ(ReadAll(path), "old");

    // Yes: the file is replaced.
    FileDialog::SetNextPath(path);
    MessageBox::SetNextAnswer(MsgResult::Yes);
    EXPECT_TRUE(ExportList(nullptr, list, "Vendor List", settings_, dir_.path().toStdString()));
    EXPECT_EQ(ReadAll(path), Expected(list));
    // Messages add up over both exports: index 0 is the question answered No, index 1 the one
    // answered Yes.
    ASSERT_EQ(MessageBox::Shown().size(), 2u);
    EXPECT_NE(MessageBox::Shown()[1].text.find("old.txt"), std::string::npos);
}

TEST_F(ListPrintTest, ExportToAFileThatCannotBeWrittenSaysSo) {
    FakeList list(2);
    // The message names the path as the file system spells it, in any script.
    const std::string path = PathOf("no such folder/北京 €.txt");
    // The parent folder is not created, so opening the file for writing must fail.
    FileDialog::SetNextPath(path);
    EXPECT_FALSE(ExportList(nullptr, list, "Vendor List", settings_, dir_.path().toStdString()));
    ASSERT_EQ(MessageBox::Shown().size(), 1u);
    EXPECT_NE(MessageBox::Shown()[0].textUtf8.find(path), std::string::npos);
}

TEST_F(ListPrintTest, ExportNeverLandsOnADataFileOrAControlFile) {
    FakeList list(2);
    std::ofstream(PathOf("Items.DDG")) << "items";
    std::ofstream(PathOf(".tavrin.lock"));
    // The first two names exist and the third does not, so the refusal is checked with and without
    // the replace question before it.
    for (const char* name : {"Items.DDG", ".tavrin.lock", "Tavrin.commit"}) {
        // Cleared on each round so that the counts below cover one export only.
        MessageBox::ClearShown();
        const bool exists = QFile::exists(dir_.filePath(name));
        if (exists)
            MessageBox::SetNextAnswer(MsgResult::Yes);  // replace it, says the user
        FileDialog::SetNextPath(PathOf(name));
        EXPECT_FALSE(ExportList(nullptr, list, "Vendor List", settings_, dir_.path().toStdString()))
            << name;
        // An existing file brings the replace question and then the refusal; a new name brings the
        // refusal alone.
        ASSERT_EQ(MessageBox::Shown().size(), exists ? 2u : 1u) << name;
        EXPECT_NE(MessageBox::Shown().back().text.find("is one of the data files"),
                  std::string::npos);
    }
    EXPECT_EQ(ReadAll(PathOf("Items.DDG")), "items");
    EXPECT_EQ(ReadAll(PathOf(".tavrin.lock")), "");
    EXPECT_FALSE(QFile::exists(dir_.filePath("Tavrin.commit")));
}

TEST_F(ListPrintTest, PrintWritesTheWorkingFileAndPrintsItsPages) {
    // 120 rows and a six-line header every 64 lines: 120 + 6 x 3 = 138 lines
    // (the header after row 116 is the third), so three pages are offered.
    FakeList list(120);
    const std::string pdf = PathOf("list.pdf");
    PrintDialog::SetNextPrintToPdf(pdf);
    ASSERT_TRUE(PrintList(nullptr, list, "Vendor List", settings_, dir_.path().toStdString()));

    const std::string text = ReadAll(PathOf("temp.prn"));
    EXPECT_EQ(text, Expected(list));
    ASSERT_EQ(PrintDialog::Asked().size(), 1u);
    EXPECT_EQ(PrintDialog::Asked()[0].maxPage, 3);
    EXPECT_EQ(testing::PdfPageCount(QString::fromStdString(pdf)), 3);

    const auto pages = testing::PdfPageLines(QString::fromStdString(pdf));
    ASSERT_EQ(pages.size(), 3u);
    ASSERT_GE(pages[0].size(), 7u);
    EXPECT_EQ(pages[0][0], "Merrow Hardware");
    EXPECT_EQ(pages[0][1], "3/7/1997");
    EXPECT_EQ(pages[0][2], "Vendor List");
    // PdfPageLines drops empty lines, so index 5 is the sixth line with text. The city starts at
    // character 20: "Vendor 0" is 8 characters plus 12 blanks.
    EXPECT_EQ(pages[0][5], "Vendor 0            Town 0");
    EXPECT_EQ(pages[1][0], "Merrow Hardware") << "each page starts with the header";
    // A page has room for 64 - 6 = 58 rows, so rows 116 to 119 fall on the third.
    EXPECT_EQ(pages[2].back(), "Vendor 119          Town 119");
}

TEST_F(ListPrintTest, PrintingWithAnUnwritableWorkingFilePrintsNothing) {
    FakeList list(2);
    PrintDialog::SetNextPrintToPdf(PathOf("list.pdf"));
    EXPECT_FALSE(PrintList(nullptr, list, "Vendor List", settings_, PathOf("missing dir")));
    // The working file is written before the print dialog is opened, so a failure there leaves the
    // dialog unasked and the queued PDF unused.
    EXPECT_TRUE(PrintDialog::Asked().empty());
    ASSERT_EQ(MessageBox::Shown().size(), 1u);
    EXPECT_NE(MessageBox::Shown()[0].text.find("temp.prn"), std::string::npos);
}

}  // namespace
}  // namespace tavrin
