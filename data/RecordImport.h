// Importing vendors, items or customers from CSV into the tables, all or
// nothing: the file is read and every row checked first; only an import
// without a single problem changes a table.
//
// A column is named by its record field name ("vendorName") or by the
// caption the list shows ("Vendor Name"), in any case; the GUI may point a
// column at another field before checking. Texts are UTF-8 and must fit
// their field once stored in Windows-1252; numbers are read in the C locale,
// money with an optional leading "$". A leading "'" before "=", "+", "-",
// "@", a tab or a CR is the spreadsheet guard of our own CSV and is dropped.
#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/CsvReader.h"
#include "data/OperationResults.h"
#include "data/RecordFields.h"
#include "data/Records.h"

namespace tavrin {

class CVendorData;
class CInventoryData;

enum class ImportTable { kVendors, kItems, kCustomers };

// No shop's list comes near it; the bound keeps a wrong file from filling
// memory.
inline constexpr std::size_t kLargestImport = std::size_t{512} << 20;

// Reads a file to import whole; false with the system's reason in `problem`
// (or that it is a folder, or larger than kLargestImport).
[[nodiscard]] bool ReadImportFile(const std::filesystem::path& path, std::string& text,
                                  std::string& problem);

// The fields a column can fill, as the tables give them (the list's caption
// names one beside its record field name).
std::span<const RecordField> ImportFieldsOf(ImportTable table);
// "vendor", "item", "customer": for messages.
const char* ImportRecordNoun(ImportTable table);

// A column of the file and the field it fills (-1: none). A column whose
// header names no field is a problem until it is pointed at a field or left
// out on purpose (`skipped`).
struct ImportColumn {
    std::string header;
    int field = -1;
    bool skipped = false;
};

struct ImportProblem {
    std::size_t line = 0;
    std::string column;  // the column's header, or what the problem is about
    std::string reason;
};

class CRecordImport {
public:
    // `sourceName` names the file in problems ("items.csv", "-" for input).
    CRecordImport(ImportTable table, std::string sourceName);

    ImportTable Table() const { return table_; }

    // Reads the CSV: the header and the rows. false when the text is no CSV
    // or its header names a column no field has, or two for one field
    // (Problems() then says where); the columns and rows stay for a caller
    // that would rather choose itself.
    [[nodiscard]] bool Read(std::string_view csvText);
    const std::vector<ImportColumn>& Columns() const { return columns_; }
    const std::vector<CsvRow>& Rows() const { return rows_; }
    // Points a column at another field, or leaves it out (-1).
    void SetColumnField(std::size_t column, int field);

    // Checks every row against the tables: a text that does not fit or cannot
    // be stored, a number that does not read, an item's unknown vendor, a
    // record named twice in the file, one already listed (unless `update`,
    // which then replaces that record's own fields). Fills Problems() and,
    // when there are none, what Apply() does.
    void Check(const CVendorData& vendors, const CInventoryData& inventory, bool update);

    const std::vector<ImportProblem>& Problems() const { return problems_; }
    // Each problem as "FILE:LINE: column: reason".
    std::vector<std::string> ProblemLines() const;

    std::size_t AddCount() const;
    std::size_t ReplaceCount() const { return replacements_.size(); }

    // Applies a checked import that found no problem, to the tables it was
    // checked against, unchanged since: 0, or 1 with the tables as they were
    // when memory runs out, there are problems, or a query in force hides a
    // vendor or an item to replace (show them all first).
    [[nodiscard]] ChangeResult Apply(CVendorData& vendors, CInventoryData& inventory) const;
    // Apply() for a caller done with the import afterwards: items added to an
    // empty table move into it instead of being copied. Any later Apply
    // fails.
    [[nodiscard]] ChangeResult ApplyOnce(CVendorData& vendors, CInventoryData& inventory);

private:
    struct Replacement {
        int position;  // whole-table position
        std::size_t staged;
    };

    void Problem(std::size_t line, std::string column, std::string reason);
    // The header's problems under the columns' present fields.
    void CheckHeader();
    bool BuildRecord(const CsvRow& row, unsigned char* record, std::vector<bool>* given);
    void CheckRecords(const CVendorData& vendors, const CInventoryData& inventory, bool update);

    ImportTable table_;
    std::string source_;
    std::vector<ImportColumn> columns_;
    std::vector<CsvRow> rows_;
    std::vector<ImportProblem> problems_;
    std::size_t headerLine_ = 1;
    bool read_ = false;  // the text was CSV with a header

    // What Apply() does: the records to add, and the records that replace
    // listed ones, already merged with the fields the file does not give.
    std::vector<VendorRecord> vendors_;
    std::vector<ItemRecord> items_;
    std::vector<CustomerRecord> customers_;
    std::vector<std::size_t> additions_;  // indexes into the staged records
    std::vector<Replacement> replacements_;
};

}  // namespace tavrin
