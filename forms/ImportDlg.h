// CImportDlg: File > Import. The user chooses the table and the CSV file,
// sees the first rows under the field each column goes to (taken from the
// header, changeable one column at a time) and every refused row with its
// line and reason; Import is offered only while nothing is refused.
//
// The form checks against the tables it is given, which must outlive it and
// stay unchanged while it is open; on OK the caller applies Import() to those
// same tables and saves them.
#pragma once

#include <memory>
#include <string>

#include "data/RecordImport.h"
#include "platform/TemplateDialog.h"

namespace tavrin {

class CVendorData;
class CInventoryData;

class CImportDlg : public TemplateDialog {
    Q_OBJECT
public:
    CImportDlg(const CVendorData& vendors, const CInventoryData& inventory,
               QWidget* parent = nullptr);

    // Before DoModal: the table offered first.
    void SetTable(ImportTable table) { table_ = table; }

    // After OK: the checked import, with nothing refused.
    const CRecordImport& Import() const { return *import_; }
    ImportTable Table() const { return table_; }

protected:
    void OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;

private:
    void OnTableChosen(int index);
    void OnBrowse();
    void OnPathEntered();
    void OnColumnChosen(int index);
    void OnFieldChosen(int index);
    // Reads the file named in the path box anew.
    void ReadFile();
    // Checks the rows against the tables and shows the outcome.
    void Recheck();
    void ShowColumns();
    void ShowPreview();
    void ShowOutcome();
    bool CanImport() const;

    const CVendorData& vendors_;
    const CInventoryData& inventory_;
    ImportTable table_ = ImportTable::kItems;
    std::string path_;
    std::string readProblem_;
    std::unique_ptr<CRecordImport> import_;
    bool filling_ = false;  // the form itself is changing the combos
};

}  // namespace tavrin
