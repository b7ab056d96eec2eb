/*
 * Runs the import as a chain: a new table or path makes ReadFile build a fresh CRecordImport,
 * ShowColumns fill the two combos from it, and Recheck check the rows and show preview and
 * outcome. Changing one column's field or the update box skips the reading and joins the chain at
 * Recheck. CanImport is the one test behind the OK button, the summary and the validation on OK.
 * The handlers and the code that fills the combos share filling_, which tells the form's own
 * changes from the user's. import_ is null until OnInitDialog has run.
 */
#include "forms/ImportDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

#include "platform/FileDialog.h"
#include "resources/DialogTemplates.h"

namespace tavrin {
namespace {

using namespace import_dialog;

// Parallel to kTableNames: combo index i stands for entry i of both arrays, so they must change
// together. Index 1 shows "Items" and gives ImportTable::kItems.
constexpr ImportTable kTables[] = {ImportTable::kVendors, ImportTable::kItems,
                                   ImportTable::kCustomers};
constexpr const char* kTableNames[] = {"Vendors", "Items", "Customers"};
constexpr std::size_t kPreviewRows = 5;
constexpr char kCsvFilter[] = "CSV Files (*.csv)|*.csv|All Files (*.*)|*.*||";

QString Utf8(const std::string& text) {
    return QString::fromStdString(text);
}

// How a field is offered: its caption where the list has one, else its name.
QString FieldLabel(const RecordField& field) {
    return QString::fromLatin1(*field.caption != '\0' ? field.caption : field.name);
}

// The field list's entry for a column: entry 0 leaves it out, field f is
// entry f + 1; none is chosen for a column whose header names no field, until
// the user says where it goes.
int FieldEntry(const ImportColumn& column) {
    return column.field >= 0 ? column.field + 1 : column.skipped ? 0 : -1;
}

// A cell as one line of the preview: breaks and tabs shown, not obeyed.
std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
    }
    return text;
}

}  // namespace

CImportDlg::CImportDlg(const CVendorData& vendors, const CInventoryData& inventory, QWidget* parent)
    : TemplateDialog(ImportDialogTemplate(), parent), vendors_(vendors), inventory_(inventory) {
    if (auto* table = ControlAs<QComboBox>(kTable))
        connect(table, &QComboBox::currentIndexChanged, this, &CImportDlg::OnTableChosen);
    if (auto* browse = ControlAs<QPushButton>(kBrowse))
        connect(browse, &QPushButton::clicked, this, &CImportDlg::OnBrowse);
    if (auto* path = ControlAs<QLineEdit>(kPath))
        connect(path, &QLineEdit::editingFinished, this, &CImportDlg::OnPathEntered);
    if (auto* column = ControlAs<QComboBox>(kColumn))
        connect(column, &QComboBox::currentIndexChanged, this, &CImportDlg::OnColumnChosen);
    if (auto* field = ControlAs<QComboBox>(kField))
        connect(field, &QComboBox::currentIndexChanged, this, &CImportDlg::OnFieldChosen);
    // The box changes how the rows are checked, not what was read, so the file and the user's
    // column choices are kept.
    if (auto* update = ControlAs<QCheckBox>(kUpdate))
        connect(update, &QCheckBox::toggled, this, [this] { Recheck(); });
}

void CImportDlg::OnInitDialog() {
    TemplateDialog::OnInitDialog();
    // Qt makes the first entry added to an empty combo current and signals it. Without the flag
    // OnTableChosen would then set table_ to kVendors and lose the table chosen through SetTable.
    filling_ = true;
    auto* table = ControlAs<QComboBox>(kTable);
    for (const char* name : kTableNames)
        table->addItem(QString::fromLatin1(name));
    const auto* chosen = std::find(std::begin(kTables), std::end(kTables), table_);
    table->setCurrentIndex(static_cast<int>(chosen - std::begin(kTables)));
    filling_ = false;
    // From here on import_ is never null again; later reads replace it with another one.
    import_ = std::make_unique<CRecordImport>(table_, path_);
    ShowOutcome();
}

void CImportDlg::DoDataExchange(DataExchange& dx) {
    TemplateDialog::DoDataExchange(dx);
    // The button is off while anything is refused; Enter must not get round it.
    if (dx.SaveAndValidate() && !CanImport())
        dx.Fail(kPath, "Choose a CSV file whose rows can all be imported.");
}

void CImportDlg::OnTableChosen(int index) {
    if (filling_ || index < 0 || index >= static_cast<int>(std::size(kTables)))
        return;
    // Field numbers are positions in the list of one table, so changing the table must rebuild
    // import_ at once; ReadFile does so even when no path is set.
    table_ = kTables[static_cast<std::size_t>(index)];
    ReadFile();
}

void CImportDlg::OnBrowse() {
    FileDialogRequest request;
    request.title = "Import";
    request.defaultExtension = ".csv";
    request.filter = kCsvFilter;
    request.flags = FileFlag::HideReadOnly | FileFlag::FileMustExist;
    const std::optional<std::string> chosen = FileDialog::Run(this, request);
    if (!chosen)
        return;
    // setText does not raise editingFinished, so the new path is handed on by the direct call that
    // follows.
    ControlAs<QLineEdit>(kPath)->setText(Utf8(*chosen));
    OnPathEntered();
}

void CImportDlg::OnPathEntered() {
    const std::string path = ControlAs<QLineEdit>(kPath)->text().toStdString();
    // editingFinished also comes when the box merely loses focus. Reading the same file again
    // would throw away the column choices made by hand, so it is skipped; a path that has given no
    // columns yet is tried again.
    if (path == path_ && import_ && !import_->Columns().empty())
        return;
    path_ = path;
    ReadFile();
}

void CImportDlg::ReadFile() {
    // A new import drops the columns, rows and choices of the former one, even if the new file
    // then cannot be read. An empty path counts as no file and leaves no problem text.
    import_ = std::make_unique<CRecordImport>(table_, path_);
    readProblem_.clear();
    if (!path_.empty()) {
        std::string text, problem;
        if (!ReadImportFile(path_, text, problem))
            readProblem_ = "Cannot read " + path_ + ": " + problem + ".";
        else
            // A header it cannot place leaves the columns for the user to
            // choose; Recheck shows the problems either way.
            (void)import_->Read(text);
    }
    ShowColumns();
    Recheck();
}

void CImportDlg::OnColumnChosen(int index) {
    if (filling_ || !import_ || index < 0)
        return;
    const auto& columns = import_->Columns();
    if (static_cast<std::size_t>(index) >= columns.size())
        return;
    // Showing where the column goes moves the field combo; the flag keeps OnFieldChosen from
    // taking that for a choice and assigning the field anew.
    filling_ = true;
    ControlAs<QComboBox>(kField)->setCurrentIndex(
        FieldEntry(columns[static_cast<std::size_t>(index)]));
    filling_ = false;
}

void CImportDlg::OnFieldChosen(int index) {
    if (filling_ || !import_ || index < 0)
        return;
    const int column = ControlAs<QComboBox>(kColumn)->currentIndex();
    if (column < 0)
        return;
    // The reverse of FieldEntry: entry 0, "(not imported)", passes -1, and entry 3 passes field 2.
    import_->SetColumnField(static_cast<std::size_t>(column), index - 1);
    // The column's entry names its new field.
    filling_ = true;
    ShowColumns();
    ControlAs<QComboBox>(kColumn)->setCurrentIndex(column);
    filling_ = false;
    Recheck();
}

void CImportDlg::ShowColumns() {
    // OnFieldChosen calls this with the flag already set and still needs it afterwards, so the
    // former value is restored instead of false.
    const bool wasFilling = filling_;
    filling_ = true;
    const std::span<const RecordField> fields = ImportFieldsOf(table_);
    auto* field = ControlAs<QComboBox>(kField);
    field->clear();
    field->addItem(QStringLiteral("(not imported)"));
    for (const RecordField& f : fields)
        field->addItem(FieldLabel(f));
    auto* column = ControlAs<QComboBox>(kColumn);
    // Remembered before clear() so that the user stays on the same column when the list is
    // rebuilt.
    const int shown = column->currentIndex();
    column->clear();
    for (const ImportColumn& c : import_->Columns()) {
        const QString goesTo = c.field >= 0 ? FieldLabel(fields[static_cast<std::size_t>(c.field)])
                               : c.skipped  ? QStringLiteral("not imported")
                                            : QStringLiteral("?");
        column->addItem(Utf8(c.header) + QStringLiteral(" \u2192 ") + goesTo);
    }
    const int count = column->count();
    // With column 6 shown and a new file of 4 columns, the last one, 3, is chosen; with nothing
    // shown before, -1 becomes 0. No columns at all is handled apart, because std::clamp needs its
    // lower bound not above its upper one.
    column->setCurrentIndex(count == 0 ? -1 : std::clamp(shown, 0, count - 1));
    const int current = column->currentIndex();
    field->setCurrentIndex(
        current < 0 ? -1 : FieldEntry(import_->Columns()[static_cast<std::size_t>(current)]));
    filling_ = wasFilling;
}

// Must follow every change to the columns or the update box, since preview, summary and OK button
// all show the result of the latest check.
void CImportDlg::Recheck() {
    if (!import_)
        return;
    import_->Check(vendors_, inventory_, ControlAs<QCheckBox>(kUpdate)->isChecked());
    ShowPreview();
    ShowOutcome();
}

void CImportDlg::ShowPreview() {
    std::string text;
    // Without columns the text stays empty, which clears the preview of an earlier file.
    if (import_ && !import_->Columns().empty()) {
        const std::span<const RecordField> fields = ImportFieldsOf(table_);
        std::string header;
        for (const ImportColumn& c : import_->Columns()) {
            header += header.empty() ? "" : " | ";
            header += c.field >= 0 ? fields[static_cast<std::size_t>(c.field)].name : "-";
        }
        text = header + "\n";
        const auto& rows = import_->Rows();
        for (std::size_t r = 0; r < rows.size() && r < kPreviewRows; ++r) {
            // Starts with the row's own line number as the import recorded it, so a row reads like
            // "2: a | b" and can be matched with the file.
            std::string line = std::to_string(rows[r].line) + ": ";
            for (std::size_t c = 0; c < rows[r].cells.size(); ++c)
                line += (c == 0 ? "" : " | ") + OneLine(rows[r].cells[c]);
            text += line + "\n";
        }
    }
    ControlAs<QPlainTextEdit>(kPreview)->setPlainText(Utf8(text));
}

// Lists a read problem first, then the import's own lines. The summary has three states: the
// counts when the import can go ahead, the number refused, or blank when neither applies, as after
// a failed read that left no refusals.
void CImportDlg::ShowOutcome() {
    std::string problems = readProblem_;
    if (import_) {
        for (const std::string& line : import_->ProblemLines())
            problems += (problems.empty() ? "" : "\n") + line;
    }
    ControlAs<QPlainTextEdit>(kProblems)->setPlainText(Utf8(problems));
    std::string summary;
    if (CanImport()) {
        summary = std::to_string(import_->AddCount()) + " to add, " +
                  std::to_string(import_->ReplaceCount()) + " to replace.";
    } else if (import_ && !import_->Problems().empty()) {
        summary = std::to_string(import_->Problems().size()) + " refused; nothing is imported.";
    }
    ControlAs<QLabel>(kSummary)->setText(Utf8(summary));
    if (auto* ok = ControlAs<QPushButton>(kIdOk))
        ok->setEnabled(CanImport());
}

// Each condition rules out one state: no import yet, an unreadable file, no columns, a refusal,
// and nothing to write. The last keeps OK off for a file whose check ends with 0 to add and 0 to
// replace.
bool CImportDlg::CanImport() const {
    return import_ && readProblem_.empty() && !import_->Columns().empty() &&
           import_->Problems().empty() && import_->AddCount() + import_->ReplaceCount() > 0;
}

}  // namespace tavrin
