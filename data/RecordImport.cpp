/*
 * Turns CSV text into vendor, item or customer records and changes the tables only when the whole
 * file passed its checks. Read splits the text and matches header cells to fields, SetColumnField
 * corrects that match, Check stages one record per row against the current tables, and Apply or
 * ApplyOnce carries the result out. The staged records share one vector, additions_ holds indexes
 * into it, and replacements_ pairs such an index with a table position. One problem empties both
 * lists and makes applying fail. The positions count only while the tables stay as Check saw them.
 */
#include "data/RecordImport.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "data/FixedText.h"
#include "data/InventoryData.h"
#include "data/NumberText.h"
#include "data/VendorData.h"
#include "data/Windows1252.h"

namespace tavrin {
namespace {

// A column's field number is an index into these filtered lists, not into the full record tables.
// For items the six sales figures drop out, which leaves indexes 0 to 11.
constexpr auto kVendorImportFields = FieldsWhere<kVendorRecordFields, IsImportedField>();
constexpr auto kItemImportFields = FieldsWhere<kItemRecordFields, IsImportedField>();
constexpr auto kCustomerImportFields = FieldsWhere<kCustomerRecordFields, IsImportedField>();

// The item fields that the checks treat apart, by their place among the
// imported ones.
constexpr std::size_t kPrimaryVendorField =
    FieldIndex(kItemImportFields, offsetof(ItemRecord, primaryVendor));
constexpr std::size_t kSecondaryVendorField =
    FieldIndex(kItemImportFields, offsetof(ItemRecord, secondaryVendor));
// By the item rows these are 10 for the stock and 11 for the base. FieldIndex runs at compile
// time, so marking either field as not imported stops the build instead of leaving a wrong index.
constexpr std::size_t kStockedField =
    FieldIndex(kItemImportFields, offsetof(ItemRecord, quantityInStock));
constexpr std::size_t kBaseField =
    FieldIndex(kItemImportFields, offsetof(ItemRecord, baseQuantity));

// The size of the zeroed byte buffer in which CheckRecords builds a row before copying it into a
// typed record.
std::size_t RecordSizeOf(ImportTable table) {
    switch (table) {
        case ImportTable::kVendors:
            return sizeof(VendorRecord);
        case ImportTable::kItems:
            return sizeof(ItemRecord);
        case ImportTable::kCustomers:
            return sizeof(CustomerRecord);
    }
    return 0;
}

// The index of the field `header` names (field name or caption, any case).
int FieldNamed(std::span<const RecordField> fields, std::string_view header) {
    // The first match wins. A field without a caption is compared by name alone, as an empty
    // header cell would otherwise equal the empty caption of a field such as primaryAddress.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (EqualNoCase(header, fields[i].name) ||
            (*fields[i].caption != '\0' && EqualNoCase(header, fields[i].caption)))
            return static_cast<int>(i);
    }
    return -1;
}

// Strips spaces and tabs only, and returns a view into `text`, so the caller's string must outlive
// it. Text that is all blanks gives an empty view, which is how BuildRecord recognises a blank
// number cell.
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// A money or quantity cell as a number; false when it does not read. Money
// may carry "$" before or after its sign, as the lists print it ("$-5.00").
bool ReadNumberCell(std::string_view cell, FieldKind kind, double& value) {
    const std::string_view text = Trimmed(cell);
    if (kind == FieldKind::kMoney) {
        // `sign` is where a "$" may stand: 1 after a leading sign, else 0. "-$5.00" loses the
        // character at 1 and "$-5.00" the one at 0, and both are read as "-5.00". A quantity keeps
        // its "$" and goes to ReadNumber as it is.
        const std::size_t sign = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
        if (text.size() > sign && text[sign] == '$') {
            std::string withoutDollar(text);
            withoutDollar.erase(sign, 1);
            return ReadNumber(withoutDollar, value);
        }
    }
    return ReadNumber(text, value);
}

// Drops the "'" that our CSV puts before a text a spreadsheet would take
// for a formula.
// A text that itself began with "'" before such a sign carries a second one.
std::string_view WithoutFormulaGuard(std::string_view cell) {
    auto formulaStart = [](std::string_view text) {
        return !text.empty() &&
               std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
    };
    // "'=A1" becomes "=A1" and "''=A1" becomes "'=A1", one quote dropped in each case. "'tis"
    // keeps its quote because no formula sign follows, and so does a cell that is a single quote.
    if (cell.size() >= 2 && cell[0] == '\'' &&
        (formulaStart(cell.substr(1)) || (cell[1] == '\'' && formulaStart(cell.substr(2)))))
        cell.remove_prefix(1);
    return cell;
}

// Copies into `merged` each field the row gave, from `staged`, but the field
// `except`: a replacement keeps the fields the file does not give.
void TakeGivenFields(void* merged, const void* staged, std::span<const RecordField> fields,
                     const std::vector<bool>& given, std::size_t except = SIZE_MAX) {
    // Both pointers must be to records of the type that `fields` describes, since the bytes are
    // copied by offset and width. The default `except` of SIZE_MAX equals no index, so nothing is
    // left out.
    for (std::size_t f = 0; f < fields.size(); ++f) {
        if (given[f] && f != except)
            std::memcpy(static_cast<char*>(merged) + fields[f].offset,
                        static_cast<const char*>(staged) + fields[f].offset, fields[f].width);
    }
}

// The staged records that `picks` names, in its order.
template <typename Record>
std::vector<Record> Picked(const std::vector<Record>& staged,
                           const std::vector<std::size_t>& picks) {
    // Copies rather than moves, so the staged records are still there for the replacements that
    // Apply makes from the same vector.
    std::vector<Record> picked;
    picked.reserve(picks.size());
    for (std::size_t i : picks)
        picked.push_back(staged[i]);
    return picked;
}

// The records to add: the staged ones themselves when every one is added
// (an import into an empty table), else the picks copied into `picked`.
template <typename Record>
std::span<const Record> Added(const std::vector<Record>& staged,
                              const std::vector<std::size_t>& picks, std::vector<Record>& picked) {
    // The picks are increasing indexes: as many as staged means all, in order.
    if (picks.size() == staged.size())
        return staged;
    // The returned span points into `picked` here and into `staged` above, so both vectors must
    // outlive it and stay unchanged while it is used.
    picked = Picked(staged, picks);
    return picked;
}

// Room for `n` more without regrowing, when memory allows it; else the vector
// grows as it fills (most rows of a large file may well be refused).
template <typename T>
void ReserveIfRoom(std::vector<T>& v, std::size_t n) {
    // A reserve that throws leaves the vector as it was, so the failure can be ignored. If memory
    // does run out while the rows are staged, Check catches that and reports it.
    try {
        v.reserve(n);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
}

// Record bytes are Windows-1252 while the problem texts are UTF-8, so a name is converted before
// it goes into a message.
std::string Quoted(std::string_view recordBytes) {
    return "\"" + Cp1252ToUtf8(recordBytes) + "\"";
}

// What tells two records apart, folded for looking it up: a vendor's name
// (items name their vendors by it); an item's name and number (a shop may
// stock two sizes under one name); a customer's last name, first name and
// street, as AddCustomer tells two customers apart.
std::string FoldedKey(std::string_view text) {
    // Only A to Z are folded, whatever the locale: "ACME" and "Acme" give one key, but accented
    // capitals and their small letters stay different.
    std::string key(text);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

std::string KeyOf(const VendorRecord& v) {
    return FoldedKey(FieldText(v.vendorName));
}
// The zero byte between the parts keeps them apart: name "AB" with number "C" would otherwise
// share a key with name "A" and number "BC".
std::string KeyOf(const ItemRecord& i) {
    std::string key = FoldedKey(FieldText(i.itemName));
    key += '\0';
    key += FoldedKey(FieldText(i.itemNumber));
    return key;
}
// Three parts with a zero byte after each of the first two, so an empty first name still holds its
// place and cannot be confused with an empty street.
std::string KeyOf(const CustomerRecord& c) {
    std::string key = FoldedKey(FieldText(c.lastName));
    key += '\0';
    key += FoldedKey(FieldText(c.firstName));
    key += '\0';
    key += FoldedKey(FieldText(c.street));
    return key;
}

// The positions are indexes into the table as it is now; adding, removing or sorting records makes
// the map stale. When two listed records share a key, an import row for that key replaces the
// earlier one.
template <typename Record>
std::unordered_map<std::string, int> PositionsByKey(std::span<const Record> table) {
    std::unordered_map<std::string, int> positions;
    positions.reserve(table.size());
    for (std::size_t i = 0; i < table.size(); ++i)
        positions.emplace(KeyOf(table[i]), static_cast<int>(i));  // the first stays
    return positions;
}

// The shown-list row of each whole-table position (-1 when a query in force
// hides it): the tables replace by shown row.
template <typename Table>
std::vector<int> ShownRows(const Table& table, std::size_t tableSize, std::size_t shownSize) {
    // The inverse of ShownToTable. With five records and a list that shows positions 4 and 2, the
    // result is -1, -1, 1, -1, 0.
    std::vector<int> rows(tableSize, -1);
    for (std::size_t row = 0; row < shownSize; ++row) {
        const int position = table.ShownToTable(static_cast<int>(row));
        if (position >= 0)
            rows[static_cast<std::size_t>(position)] = static_cast<int>(row);
    }
    return rows;
}

}  // namespace

bool ReadImportFile(const std::filesystem::path& path, std::string& text, std::string& problem) {
    std::error_code ec;
    // Opening a folder for reading can succeed on some systems and fail only at the first read, so
    // folders are turned away before that with a clearer message.
    if (std::filesystem::is_directory(path, ec)) {
        problem = "it is a folder";
        return false;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    if (!file) {
        problem = std::strerror(errno);
        return false;
    }
    text.clear();
    char buffer[1 << 16];
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
        text.append(buffer, n);
        // Checked after each block, so at most one buffer of 64 KiB beyond the limit is held
        // before the file is refused. The size is counted as read and not asked of the file
        // system, which also covers pipes and files that grow meanwhile.
        if (text.size() > kLargestImport) {
            problem = "it is larger than an import may be (512 MiB)";
            return false;
        }
        // A short block means the end of the file or a read error; ferror below tells the two
        // apart, so that a partly read file is not taken for a whole one.
        if (n < sizeof buffer)
            break;
    }
    if (std::ferror(file.get())) {
        problem = std::strerror(errno);
        return false;
    }
    return true;
}

// The order of this list gives the numbers that ImportColumn::field and SetColumnField use. The
// spans view constants of static storage, so they stay valid for the whole run.
std::span<const RecordField> ImportFieldsOf(ImportTable table) {
    switch (table) {
        case ImportTable::kVendors:
            return kVendorImportFields;
        case ImportTable::kItems:
            return kItemImportFields;
        case ImportTable::kCustomers:
            return kCustomerImportFields;
    }
    return {};
}

const char* ImportRecordNoun(ImportTable table) {
    switch (table) {
        case ImportTable::kVendors:
            return "vendor";
        case ImportTable::kItems:
            return "item";
        case ImportTable::kCustomers:
            return "customer";
    }
    return "";
}

CRecordImport::CRecordImport(ImportTable table, std::string sourceName)
    : table_(table), source_(std::move(sourceName)) {}

void CRecordImport::Problem(std::size_t line, std::string column, std::string reason) {
    problems_.push_back({line, std::move(column), std::move(reason)});
}

// Returns true only when the text was split and each header cell found a field of its own. After a
// header problem read_ is still true: the caller may set the columns right with SetColumnField and
// go on to Check, which tests the header again. After a file that cannot be split, or has no
// header row, read_ stays false and Check does nothing.
bool CRecordImport::Read(std::string_view csvText) {
    columns_.clear();
    rows_.clear();
    problems_.clear();
    read_ = false;
    CsvReadError error;
    if (!ReadCsv(csvText, rows_, error)) {
        Problem(error.line, "file", error.reason);
        rows_.clear();
        return false;
    }
    if (rows_.empty()) {
        Problem(1, "file", "there is no header row naming the columns");
        return false;
    }
    const std::span<const RecordField> fields = ImportFieldsOf(table_);
    // The header is moved out and its row erased, so that rows_ holds data rows only. Its line
    // number is kept for the problems that CheckHeader reports.
    const CsvRow header = std::move(rows_.front());
    rows_.erase(rows_.begin());
    headerLine_ = header.line;
    for (const std::string& cell : header.cells) {
        std::string name(Trimmed(cell));
        const int field = FieldNamed(fields, name);
        columns_.push_back({std::move(name), field, false});
    }
    read_ = true;
    CheckHeader();
    return problems_.empty();
}

// Adds to problems_ without clearing it, so a caller that runs it again must clear the list first,
// as Check does.
void CRecordImport::CheckHeader() {
    const std::span<const RecordField> fields = ImportFieldsOf(table_);
    std::vector<std::size_t> columnOf(fields.size(), SIZE_MAX);
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        const ImportColumn& column = columns_[c];
        const std::string name =
            column.header.empty() ? "column " + std::to_string(c + 1) : column.header;
        // A field of -1 has two meanings: an unknown header, which is a problem, or a column the
        // caller chose to leave out, which `skipped` marks and which is passed over silently.
        if (column.field < 0) {
            if (!column.skipped)
                Problem(headerLine_, name,
                        std::string("no ") + ImportRecordNoun(table_) + " field has this name");
            continue;
        }
        // Holds the first column seen for the field, SIZE_MAX while there is none. With "Phone" in
        // columns 2 and 5, the problem names the fifth and points back to column 2; two columns
        // for one field would leave it open which cell counts.
        std::size_t& first = columnOf[static_cast<std::size_t>(column.field)];
        if (first != SIZE_MAX) {
            Problem(headerLine_, name,
                    "the same field as column " + std::to_string(first + 1) + " (" +
                        columns_[first].header + ")");
        } else {
            first = c;
        }
    }
}

// A number outside the field list, such as -1, marks the column as skipped, and a column that does
// not exist is ignored. The problems found by Read stay listed until Check runs again.
void CRecordImport::SetColumnField(std::size_t column, int field) {
    if (column >= columns_.size())
        return;
    const int count = static_cast<int>(ImportFieldsOf(table_).size());
    columns_[column].field = field >= 0 && field < count ? field : -1;
    columns_[column].skipped = columns_[column].field < 0;
}

// Fills the fields the row gives into `record` (which holds what the others
// are to be); false after reporting each cell that cannot be stored.
bool CRecordImport::BuildRecord(const CsvRow& row, unsigned char* record,
                                std::vector<bool>* given) {
    const std::span<const RecordField> fields = ImportFieldsOf(table_);
    bool sound = true;
    // With a wrong number of cells there is no telling which column each one belongs to, so the
    // row is given up at once. The cell problems below only clear `sound` and go on, so that one
    // pass reports each bad cell of the row.
    if (row.cells.size() != columns_.size()) {
        Problem(row.line, "row",
                std::to_string(row.cells.size()) + " cells where the header names " +
                    std::to_string(columns_.size()) + " columns");
        return false;
    }
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        const int f = columns_[c].field;
        if (f < 0)
            continue;
        const RecordField& field = fields[static_cast<std::size_t>(f)];
        const std::string& cell = row.cells[c];
        if (field.kind == FieldKind::kText) {
            // A text cell is not trimmed: its outer spaces are stored. An empty one still counts
            // as given, so in an update it clears the field, whereas a blank number cell leaves
            // the old figure.
            const std::string_view text = WithoutFormulaGuard(cell);
            std::u32string unstorable;
            // Most cells are ASCII, stored as they stand: no conversion.
            const bool ascii = IsAscii(text);
            std::string converted;
            if (!ascii)
                converted = Utf8ToCp1252(text, &unstorable);
            const std::string_view bytes = ascii ? text : std::string_view(converted);
            if (!unstorable.empty()) {
                std::string named;
                for (char32_t ch : unstorable)
                    named += (named.empty() ? "" : " ") + Utf8Of(ch);
                Problem(row.line, columns_[c].header,
                        "records cannot store " + named +
                            " (only the Western European characters of Windows-1252)");
                sound = false;
                continue;
            }
            // The last byte of the field is for the terminator, so a width of 21 takes 20 bytes.
            // The test is made on the converted bytes, one per character in Windows-1252; counting
            // UTF-8 bytes would refuse accented texts that fit.
            if (bytes.size() >= field.width) {
                Problem(row.line, columns_[c].header,
                        "longer than the " + std::to_string(field.width - 1) +
                            " characters the field holds");
                sound = false;
                continue;
            }
            char* target = reinterpret_cast<char*>(record + field.offset);
            std::memset(target, 0, field.width);
            std::memcpy(target, bytes.data(), bytes.size());
        } else {
            // A blank cell is a figure the sheet does not give, not a zero
            // that would replace one (or set a base apart from its stock).
            if (Trimmed(cell).empty())
                continue;
            double value = 0;
            if (!ReadNumberCell(cell, field.kind, value)) {
                Problem(row.line, columns_[c].header, "\"" + cell + "\" is not a number");
                sound = false;
                continue;
            }
            // Copied by bytes because `record` is a plain byte buffer. The compile-time check on
            // the field tables ensures that a number field is exactly as wide as a double.
            std::memcpy(record + field.offset, &value, sizeof value);
        }
        // Reached only by a cell that was stored. These flags decide later which fields overwrite
        // a listed record and whether the stock or the base of an item was given.
        if (given != nullptr)
            (*given)[static_cast<std::size_t>(f)] = true;
    }
    return sound;
}

// Leaves either a complete plan or a list of problems. The old plan is dropped before anything
// else, so an early return cannot leave records of a former check to be applied. Calling it again
// is allowed, for instance after SetColumnField, as the rows read are kept.
void CRecordImport::Check(const CVendorData& vendors, const CInventoryData& inventory,
                          bool update) {
    vendors_.clear();
    items_.clear();
    customers_.clear();
    additions_.clear();
    replacements_.clear();
    if (!read_)
        return;
    problems_.clear();
    CheckHeader();
    if (!problems_.empty())
        return;
    try {
        CheckRecords(vendors, inventory, update);
    } catch (const std::bad_alloc&) {
        Problem(0, "file", "there is not enough memory to check it");
    }
    // One bad row stops the whole import. The staged records may remain, but without these two
    // lists nothing refers to them, and AddCount gives 0.
    if (!problems_.empty()) {
        additions_.clear();
        replacements_.clear();
    }
}

void CRecordImport::CheckRecords(const CVendorData& vendors, const CInventoryData& inventory,
                                 bool update) {
    const std::span<const RecordField> fields = ImportFieldsOf(table_);
    const int nameField = 0;  // the first field of each table is its name
    std::size_t nameColumn = SIZE_MAX;
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        // CheckHeader has already refused a field named twice, so at most one column matches. It
        // is needed because both the key and the messages about a whole record rest on the name.
        if (columns_[c].field == nameField)
            nameColumn = c;
    }
    const std::string nameCaption = *fields[0].caption != '\0' ? fields[0].caption : fields[0].name;
    if (nameColumn == SIZE_MAX) {
        Problem(1, nameCaption,
                std::string("no column names the ") + ImportRecordNoun(table_) +
                    (table_ == ImportTable::kCustomers ? "'s last name" : "'s name"));
        return;
    }
    const std::string& nameHeader = columns_[nameColumn].header;

    // Keys of the records already in the table, with their positions. The tables must not change
    // during the check, as these positions go straight into replacements_.
    std::unordered_map<std::string, int> listed;
    std::unordered_map<std::string, int> vendorNames;  // an item's vendors
    switch (table_) {
        case ImportTable::kVendors:
            listed = PositionsByKey(vendors.AllVendors());
            break;
        case ImportTable::kItems:
            listed = PositionsByKey(inventory.GetAllItems());
            vendorNames = PositionsByKey(vendors.AllVendors());
            break;
        case ImportTable::kCustomers:
            listed = PositionsByKey(inventory.GetCustomers());
            break;
    }
    // The line on which each key first appeared in the file. A row is entered even if it is
    // refused further down, so a later copy of it is reported as a duplicate too; rows that
    // BuildRecord refuses are not entered.
    std::unordered_map<std::string, std::size_t> firstLine;
    firstLine.reserve(rows_.size());
    // Records of thousands of bytes: regrowing the staged table copied it
    // over and over.
    switch (table_) {
        case ImportTable::kVendors:
            ReserveIfRoom(vendors_, rows_.size());
            break;
        case ImportTable::kItems:
            ReserveIfRoom(items_, rows_.size());
            break;
        case ImportTable::kCustomers:
            ReserveIfRoom(customers_, rows_.size());
            break;
    }
    ReserveIfRoom(additions_, rows_.size());
    const std::size_t size = RecordSizeOf(table_);
    std::vector<unsigned char> record(size);
    std::vector<bool> given(fields.size());

    for (const CsvRow& row : rows_) {
        // The buffer serves each row in turn, so it has to be zeroed: a field the row does not
        // give would otherwise keep the value of the row before. For a new record, such fields end
        // up empty or zero.
        std::fill(record.begin(), record.end(), 0);
        std::fill(given.begin(), given.end(), false);
        if (!BuildRecord(row, record.data(), &given))
            continue;
        std::string key;
        // A view into `record`, valid until the next row overwrites the buffer.
        std::string_view name;
        switch (table_) {
            case ImportTable::kVendors: {
                const auto& v = *reinterpret_cast<const VendorRecord*>(record.data());
                key = KeyOf(v);
                name = FieldText(v.vendorName);
                break;
            }
            case ImportTable::kItems: {
                const auto& i = *reinterpret_cast<const ItemRecord*>(record.data());
                key = KeyOf(i);
                name = FieldText(i.itemName);
                break;
            }
            case ImportTable::kCustomers: {
                const auto& c = *reinterpret_cast<const CustomerRecord*>(record.data());
                key = KeyOf(c);
                name = FieldText(c.lastName);
                // A customer may lack a last name as long as a street or a phone number is there;
                // a first name or a city alone is not enough.
                if (name.empty() && FieldText(c.street).empty() && FieldText(c.phone).empty()) {
                    Problem(row.line, nameHeader,
                            "a customer needs a last name, a street or a phone number");
                    continue;
                }
                break;
            }
        }
        if (table_ != ImportTable::kCustomers && name.empty()) {
            Problem(row.line, nameHeader,
                    std::string("a ") + ImportRecordNoun(table_) + " needs a name");
            continue;
        }
        // An empty table lists nothing: no key to hash for it.
        const auto listedAt = listed.empty() ? listed.end() : listed.find(key);
        const int position = listedAt == listed.end() ? -1 : listedAt->second;
        // The search in `listed` has to come before this, because the key is moved away here.
        const auto [seen, fresh] = firstLine.emplace(std::move(key), row.line);
        if (!fresh) {
            Problem(row.line, nameHeader,
                    Quoted(name) + " is also on line " + std::to_string(seen->second));
            continue;
        }
        if (position >= 0 && !update) {
            Problem(row.line, nameHeader,
                    Quoted(name) + " is already listed (--update replaces it)");
            continue;
        }

        switch (table_) {
            case ImportTable::kVendors: {
                VendorRecord v;
                std::memcpy(&v, record.data(), sizeof v);
                if (position >= 0) {
                    const VendorRecord& old =
                        vendors.AllVendors()[static_cast<std::size_t>(position)];
                    // The keys matched without regard to case, so what differs here is the
                    // spelling, such as "ACME" for a listed "Acme". Items refer to a vendor by
                    // name, so a changed spelling is refused and not merged.
                    if (FieldText(old.vendorName) != FieldText(v.vendorName)) {
                        Problem(row.line, nameHeader,
                                Quoted(FieldText(v.vendorName)) + " is listed as " +
                                    Quoted(FieldText(old.vendorName)) +
                                    "; an import does not rename a vendor");
                        continue;
                    }
                    VendorRecord merged = old;
                    TakeGivenFields(&merged, &v, fields, given);
                    // The staged index is taken before the record is appended, so it is the index
                    // the record is about to get. The additions below count in the same way.
                    replacements_.push_back({position, vendors_.size()});
                    vendors_.push_back(merged);
                } else {
                    additions_.push_back(vendors_.size());
                    vendors_.push_back(v);
                }
                break;
            }
            case ImportTable::kItems: {
                ItemRecord item;
                std::memcpy(&item, record.data(), sizeof item);
                bool vendorsKnown = true;
                // Both vendors are looked at before the row is dropped, so that two unknown names
                // give two problems. An empty vendor is allowed and leaves the item without one.
                for (std::size_t f : {kPrimaryVendorField, kSecondaryVendorField}) {
                    if (!given[f])
                        continue;
                    char* field = reinterpret_cast<char*>(&item) + fields[f].offset;
                    const std::string_view vendor = FieldText(field, fields[f].width);
                    if (vendor.empty())
                        continue;
                    const auto known = vendorNames.find(FoldedKey(vendor));
                    if (known == vendorNames.end()) {
                        // Finds the column that fed this field, so that the problem carries the
                        // header as the file spells it.
                        for (std::size_t c = 0; c < columns_.size(); ++c) {
                            if (columns_[c].field == static_cast<int>(f))
                                Problem(row.line, columns_[c].header,
                                        "no vendor " + Quoted(vendor) + " is listed");
                        }
                        vendorsKnown = false;
                        continue;
                    }
                    // The link is by name: keep the vendor's own spelling.
                    const VendorRecord& v =
                        vendors.AllVendors()[static_cast<std::size_t>(known->second)];
                    SetField(field, fields[f].width, FieldText(v.vendorName));
                }
                if (!vendorsKnown)
                    continue;
                const std::size_t stocked = kStockedField, base = kBaseField;
                if (position >= 0) {
                    const ItemRecord& old =
                        inventory.GetAllItems()[static_cast<std::size_t>(position)];
                    ItemRecord merged = old;
                    // The stock cell is left out of the merge, so `merged` keeps the old
                    // quantityInStock. For an item with base 100 and stock 40, a cell of 55 moves
                    // the base to 115. A base given in the file is taken as it stands.
                    TakeGivenFields(&merged, &item, fields, given, stocked);
                    // The stock given is the stock the item is to have now:
                    // its base moves by the difference, its activities stay.
                    if (given[stocked] && !given[base])
                        merged.baseQuantity =
                            old.baseQuantity + (item.quantityInStock - old.quantityInStock);
                    replacements_.push_back({position, items_.size()});
                    items_.push_back(merged);
                } else {
                    // A new item has no activities, so its stock and its base start out equal:
                    // whichever one is given fills the other. If both are given both are kept, and
                    // if neither is, both stay 0.
                    if (given[stocked] && !given[base])
                        item.baseQuantity = item.quantityInStock;
                    else if (given[base] && !given[stocked])
                        item.quantityInStock = item.baseQuantity;
                    additions_.push_back(items_.size());
                    items_.push_back(item);
                }
                break;
            }
            case ImportTable::kCustomers: {
                CustomerRecord c;
                std::memcpy(&c, record.data(), sizeof c);
                if (position >= 0) {
                    CustomerRecord merged =
                        inventory.GetCustomers()[static_cast<std::size_t>(position)];
                    // The match ignored case, so the row may change the spelling of a customer's
                    // name or street, which for a vendor's name is refused.
                    TakeGivenFields(&merged, &c, fields, given);
                    replacements_.push_back({position, customers_.size()});
                    customers_.push_back(merged);
                } else {
                    additions_.push_back(customers_.size());
                    customers_.push_back(c);
                }
                break;
            }
        }
    }
}

// One line per problem in the form source, line, column, reason, for example: items.csv:7: Cost:
// "abc" is not a number. Problems with the whole file have "file" in the column's place.
std::vector<std::string> CRecordImport::ProblemLines() const {
    std::vector<std::string> lines;
    lines.reserve(problems_.size());
    for (const ImportProblem& p : problems_)
        lines.push_back(source_ + ":" + std::to_string(p.line) + ": " + p.column + ": " + p.reason);
    return lines;
}

// The number of new records found by the last Check; replacements are not counted.
std::size_t CRecordImport::AddCount() const {
    return additions_.size();
}

// Applies the plan once and uses it up: read_ is cleared on both paths, so a further Apply or
// Check does nothing until Read has run again. This holds after a failed attempt too.
ChangeResult CRecordImport::ApplyOnce(CVendorData& vendors, CInventoryData& inventory) {
    // True only when the staged items are exactly the additions and the inventory is empty. Then
    // the vector itself can be handed over, as no index into it is needed afterwards.
    const bool takesAll = table_ == ImportTable::kItems && replacements_.empty() &&
                          additions_.size() == items_.size() && !items_.empty() &&
                          inventory.GetAllItems().empty();
    if (!takesAll) {
        const ChangeResult result = Apply(vendors, inventory);
        read_ = false;
        return result;
    }
    // The same test that Apply makes, needed here because this path goes around Apply.
    if (!read_ || !problems_.empty())
        return kChangeFailed;
    read_ = false;
    // A whole inventory of records of thousands of bytes each: not copied.
    return inventory.AddItems(std::move(items_));
}

// Leaves the staged records in place. Nothing is looked up again here: the positions come from
// Check, so the same tables must be passed in the same state.
ChangeResult CRecordImport::Apply(CVendorData& vendors, CInventoryData& inventory) const {
    if (!read_ || !problems_.empty())
        return kChangeFailed;
    try {
        switch (table_) {
            case ImportTable::kVendors: {
                // Added vendors go after the listed ones, so the positions
                // checked stay; adding is the step that can fail, and goes
                // first.
                std::vector<VendorRecord> picked;
                const std::span<const VendorRecord> added = Added(vendors_, additions_, picked);
                // Vendors are replaced by shown row, so one that the query in force hides cannot
                // be reached. This is asked before anything is added, so that the refusal leaves
                // the table unchanged.
                const auto hidden = [&] {
                    const std::vector<int> rows = ShownRows(vendors, vendors.AllVendors().size(),
                                                            vendors.ShownVendors().size());
                    return std::any_of(replacements_.begin(), replacements_.end(), [&](auto& r) {
                        return rows[static_cast<std::size_t>(r.position)] < 0;
                    });
                };
                if (hidden() || (!added.empty() && vendors.AddVendors(added) == kChangeFailed))
                    return kChangeFailed;
                // The query result is rebuilt by adding: rows anew.
                const std::vector<int> rows =
                    ShownRows(vendors, vendors.AllVendors().size(), vendors.ShownVendors().size());
                for (const Replacement& r : replacements_)
                    (void)vendors.ReplaceVendor(vendors_[r.staged],
                                                rows[static_cast<std::size_t>(r.position)]);
                return kChangeMade;
            }
            case ImportTable::kItems: {
                // Adding sorts the table: replace first, by the positions
                // checked, and put the old records back should adding fail.
                std::vector<ItemRecord> picked;
                const std::span<const ItemRecord> added = Added(items_, additions_, picked);
                std::vector<ItemRecord> old;
                // The row lookup and this reserve take their memory before the first replacement,
                // so that running out here leaves the table unchanged.
                old.reserve(replacements_.size());
                const std::vector<int> rows = ShownRows(inventory, inventory.GetAllItems().size(),
                                                        inventory.GetItems().size());
                // A separate pass over the replacements: a hidden item found halfway through the
                // replacing loop would leave the items before it already changed.
                for (const Replacement& r : replacements_) {
                    if (rows[static_cast<std::size_t>(r.position)] < 0)
                        return kChangeFailed;
                }
                for (const Replacement& r : replacements_) {
                    old.push_back(inventory.GetAllItems()[static_cast<std::size_t>(r.position)]);
                    (void)inventory.ReplaceItem(items_[r.staged],
                                                rows[static_cast<std::size_t>(r.position)]);
                }
                if (added.empty() || inventory.AddItems(added) == kChangeMade)
                    return kChangeMade;
                // Puts the copies back by the same rows, which relies on a replacement leaving
                // each item at its row. old[k] belongs to replacements_[k], as both were filled in
                // the same order.
                for (std::size_t k = 0; k < replacements_.size(); ++k)
                    (void)inventory.ReplaceItem(
                        old[k], rows[static_cast<std::size_t>(replacements_[k].position)]);
                return kChangeFailed;
            }
            case ImportTable::kCustomers: {
                std::vector<CustomerRecord> picked;
                const std::span<const CustomerRecord> added = Added(customers_, additions_, picked);
                if (!added.empty() && inventory.AddCustomers(added) == kChangeFailed)
                    return kChangeFailed;
                // Customers are changed by their table position, so no shown rows are looked up as
                // for vendors and items.
                for (const Replacement& r : replacements_) {
                    if (inventory.ModifyCustomer(customers_[r.staged], r.position) == kChangeFailed)
                        return kChangeFailed;
                }
                return kChangeMade;
            }
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory is reported like any other failure, so the caller has one result
        // to test and no exception of this kind to catch.
        return kChangeFailed;
    }
    return kChangeFailed;
}

}  // namespace tavrin
