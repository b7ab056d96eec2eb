// File > Import through the frame's real command: the form, its preview and
// refusals, and what it writes.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include <fstream>

#include "data/DataFixtures.h"
#include "data/InventoryData.h"
#include "data/VendorData.h"
#include "platform/TemplateDialog.h"
#include "resources/CommandIds.h"
#include "resources/DialogTemplates.h"
#include "support/Screenshots.h"
#include "tests/shell/ShellFixture.h"

namespace tavrin::test {
namespace {

using namespace import_dialog;
using tavrin::testing::Vendor;

std::string VendorBytes(const std::vector<VendorRecord>& vendors) {
    return std::string(reinterpret_cast<const char*>(vendors.data()),
                       vendors.size() * sizeof(VendorRecord));
}

class ImportFrameTest : public ShellTest {
protected:
    std::string CsvFile(const std::string& name, const std::string& text) const {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::vector<std::string> VendorNamesOnFile() const {
        CVendorData vendors(Data(""));
        EXPECT_EQ(vendors.LoadVendors(), 1);
        std::vector<std::string> names;
        for (const VendorRecord& v : vendors.AllVendors())
            names.emplace_back(FieldText(v.vendorName));
        return names;
    }
    std::size_t SafetyCopies() const {
        std::size_t n = 0;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(Data("Backups"), ec))
            n += e.path().extension() == ".inv";
        return n;
    }
};

TEST_F(ImportFrameTest, ShowsTheColumnsAndRowsAndImportsOnlyWhenNothingIsRefused) {
    Write("Vendors.DDG", VendorBytes({Vendor("Acme", "Boston", "A1")}));
    CMainFrame& frame = Start();
    const std::string csv = CsvFile("vendors.csv",
                                    "Vendor Name,City,Colour\n"
                                    "Zenith Tools,Troy,red\n"
                                    "Acme,Salem,blue\n");
    FileDialog::SetNextPath(csv);
    QString preview, refusedFirst, refusedAfterUpdate, summary;
    bool okAtFirst = true, okAfterMapping = true;
    TemplateDialog::ScriptNextModal([&](TemplateDialog& form) {
        EXPECT_EQ(form.TemplateId(), kImportDialogId);
        EXPECT_EQ(form.ControlAs<QComboBox>(kTable)->currentText(), "Vendors")
            << "the table of the list shown";
        form.ControlAs<QPushButton>(kBrowse)->click();
        auto* ok = form.ControlAs<QPushButton>(kIdOk);
        okAtFirst = ok->isEnabled();
        refusedFirst = form.ControlAs<QPlainTextEdit>(kProblems)->toPlainText();
        // Colour goes nowhere; Acme is listed, so it is replaced only on
        // request.
        form.ControlAs<QComboBox>(kColumn)->setCurrentIndex(2);
        form.ControlAs<QComboBox>(kField)->setCurrentIndex(0);
        okAfterMapping = ok->isEnabled();
        form.ControlAs<QCheckBox>(kUpdate)->setChecked(true);
        refusedAfterUpdate = form.ControlAs<QPlainTextEdit>(kProblems)->toPlainText();
        preview = form.ControlAs<QPlainTextEdit>(kPreview)->toPlainText();
        summary = form.ControlAs<QLabel>(kSummary)->text();
        SaveScreenshot(form, QStringLiteral("import_form"));
        ok->click();
    });
    frame.RunCommand(ID_FILE_IMPORT);

    EXPECT_FALSE(okAtFirst);
    EXPECT_EQ(refusedFirst.toStdString(), csv + ":1: Colour: no vendor field has this name");
    EXPECT_FALSE(okAfterMapping) << "Acme is listed and replacing was not asked for";
    EXPECT_EQ(refusedAfterUpdate.toStdString(), "");
    EXPECT_EQ(
        preview.toStdString(),
        "vendorName | primaryCity | -\n2: Zenith Tools | Troy | red\n3: Acme | Salem | blue\n");
    EXPECT_EQ(summary, "1 to add, 1 to replace.");

    EXPECT_EQ(VendorNamesOnFile(), (std::vector<std::string>{"Acme", "Zenith Tools"}));
    CVendorData vendors(Data(""));
    ASSERT_EQ(vendors.LoadVendors(), 1);
    EXPECT_EQ(FieldText(vendors.AllVendors()[0].primaryCity), "Salem");
    EXPECT_EQ(FieldText(vendors.AllVendors()[0].vendorId), "A1") << "fields not in the file stay";
    EXPECT_EQ(SafetyCopies(), 1u);
    auto* list = qobject_cast<QTableView*>(frame.ActiveView()->Widget());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(frame.CurrentView(), 0);
    EXPECT_EQ(list->model()->rowCount(), 2);
    EXPECT_FALSE(list->selectionModel()->hasSelection()) << "the refilled list selects nothing";
}

TEST_F(ImportFrameTest, CancelledOrRefusedImportsChangeNothing) {
    Write("Vendors.DDG", VendorBytes({Vendor("Acme", "Boston", "A1")}));
    CMainFrame& frame = Start();
    const std::string before = Read("Vendors.DDG");
    const std::string csv = CsvFile("items.csv", "Item Name,Primary Vendor\nHammer,Nobody\n");
    QString refused;
    TemplateDialog::ScriptNextModal([&](TemplateDialog& form) {
        form.ControlAs<QComboBox>(kTable)->setCurrentIndex(1);
        auto* path = form.ControlAs<QLineEdit>(kPath);
        path->setText(QString::fromStdString(csv));
        emit path->editingFinished();
        refused = form.ControlAs<QPlainTextEdit>(kProblems)->toPlainText();
        // Enter on the default button is refused like the disabled button.
        form.accept();
        EXPECT_TRUE(form.isVisible());
        MessageBox::ClearShown();
    });
    frame.RunCommand(ID_FILE_IMPORT);
    EXPECT_EQ(refused.toStdString(), csv + ":2: Primary Vendor: no vendor \"Nobody\" is listed");
    EXPECT_FALSE(std::filesystem::exists(Data("Items.DDG")) &&
                 std::filesystem::file_size(Data("Items.DDG")) > 0);
    EXPECT_EQ(Read("Vendors.DDG"), before);
    EXPECT_EQ(SafetyCopies(), 0u);
}

}  // namespace
}  // namespace tavrin::test
