#include "reports/text/ListOutput.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "data/FixedText.h"
#include "data/Windows1252.h"
#include "reports/text/InventorySchema.h"

namespace tavrin {

namespace {

// Lines gathered into large writes: a listing of a million rows is a few
// hundred writes, not millions of small ones.
class BufferedLines {
public:
    explicit BufferedLines(std::ostream& out) : out_(out) { buffer_.reserve(kChunk + 1024); }
    ~BufferedLines() { Flush(); }
    BufferedLines(const BufferedLines&) = delete;
    BufferedLines& operator=(const BufferedLines&) = delete;

    std::string& Buffer() { return buffer_; }
    // After each line.
    void LineDone() {
        if (buffer_.size() >= kChunk)
            Flush();
    }
    void Flush() {
        if (!buffer_.empty() && out_.good())
            out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
        buffer_.clear();
    }

private:
    static constexpr std::size_t kChunk = 1 << 16;
    std::ostream& out_;
    std::string buffer_;
};

// Record bytes as one tab-separated field in UTF-8. A tab or line break
// would split the record, so they are escaped as "\t", "\r", "\n" (a
// backslash as "\\"); every other control character, which would act on a
// terminal, as "\xHH" of its code.
void AppendTsvField(std::string& out, std::string_view bytes) {
    const auto plain = [](char c) {
        return c != '\\' && !IsCp1252Control(static_cast<unsigned char>(c));
    };
    if (std::all_of(bytes.begin(), bytes.end(), plain)) {
        AppendCp1252AsUtf8(out, bytes);
        return;
    }
    for (char c : bytes) {
        if (plain(c)) {
            AppendCp1252AsUtf8(out, std::string_view(&c, 1));
            continue;
        }
        switch (c) {
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\\':
                out += "\\\\";
                break;
            default: {
                static constexpr char kHex[] = "0123456789abcdef";
                const char32_t code = Cp1252ToUnicode(static_cast<unsigned char>(c));
                out += "\\x";
                out += kHex[(code >> 4) & 0xF];
                out += kHex[code & 0xF];
            }
        }
    }
}

// The captions, then the cells of each row as the list shows them, one line
// a row, tab-separated.
class TsvOutput : public ListOutput {
public:
    TsvOutput(ListKind kind, std::ostream& out) : kind_(kind), lines_(out), format_(kind) {}
    void Begin() override {
        const std::vector<std::string> captions = ColumnsOf(kind_).Captions();
        Line(std::vector<std::string_view>(captions.begin(), captions.end()));
    }
    void Row(const ListRecord& record) override { Line(format_.Cells(record)); }
    void End() override { lines_.Flush(); }

private:
    void Line(std::span<const std::string_view> cells) {
        std::string& out = lines_.Buffer();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i)
                out += '\t';
            AppendTsvField(out, cells[i]);
        }
        out += '\n';
        lines_.LineDone();
    }

    ListKind kind_;
    BufferedLines lines_;
    ListRowFormatter format_;
};

// One CSV line as RFC 4180 asks (a field holding a comma, a quote or a line
// break is put in quotes, its quotes doubled; CRLF at the end), its cells
// typed for a spreadsheet in any locale: numbers in the C locale without a
// currency sign, texts that a spreadsheet would run as a formula led by "'".
class CsvLine {
public:
    explicit CsvLine(std::string& out) : out_(out) {}

    // Record bytes.
    void Text(std::string_view bytes) { Utf8Text(Cp1252ToUtf8(bytes)); }
    void Utf8Text(std::string_view text) {
        Separate();
        // A text that already begins with the guard before such a character
        // is guarded too, so that reading drops exactly one "'" again.
        constexpr std::string_view kFormulaStart = "=+-@\t\r";
        const std::string_view start =
            text.size() >= 2 && text.front() == '\'' ? text.substr(1) : text;
        const bool formula =
            !start.empty() && kFormulaStart.find(start.front()) != std::string_view::npos;
        const bool quoted = text.find_first_of(",\"\r\n") != std::string_view::npos;
        if (quoted)
            out_ += '"';
        if (formula)
            out_ += '\'';
        if (!quoted) {
            out_ += text;
            return;
        }
        for (char c : text) {
            if (c == '"')
                out_ += '"';
            out_ += c;
        }
        out_ += '"';
    }
    // The shortest text that reads back as the same number; an infinity or a
    // NaN, which no spreadsheet reads, as an empty cell.
    void Number(double value) {
        Separate();
        if (!std::isfinite(value))
            return;
        char text[32];
        const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
        if (ec == std::errc())
            out_.append(text, end);
    }
    void Empty() { Separate(); }
    // A typed value as the dump and JSON have it.
    void Value(const FieldValue& value) {
        if (const auto* integer = std::get_if<std::int64_t>(&value))
            Number(static_cast<double>(*integer));
        else if (const auto* real = std::get_if<double>(&value))
            Number(*real);
        else if (const auto* text = std::get_if<std::string>(&value))
            Utf8Text(*text);
        else
            Empty();
    }
    void End() { out_ += "\r\n"; }

private:
    void Separate() {
        if (cells_++)
            out_ += ',';
    }

    std::string& out_;
    std::size_t cells_ = 0;
};

// The activity and purchase lists' CSV: the item's name, then one column
// per field of the activity as ActivityValues gives it, the date as ISO 8601
// and the stored text beside a date that does not read.
struct CsvField {
    const char* caption;
    std::string_view field;  // its column in the activities table
};
constexpr const char* kItemNameCaption = "Item Name";
constexpr CsvField kActivityCsvFields[] = {
    {"Type", "kind"},
    {"Date", "date"},
    {"Stored Date", "dateText"},
    {"Quantity", "quantity"},
    {"Cost", "cost"},
    {"Price", "price"},
    {"Vendor", "vendor"},
    {"Customer Last Name", "customerLastName"},
    {"Customer First Name", "customerFirstName"},
    {"Customer Street", "customerStreet"},
    {"Customer City", "customerCity"},
    {"Customer State", "customerState"},
    {"Customer Zip", "customerZip"},
    {"Customer Phone", "customerPhone"},
};

class CsvOutput : public ListOutput {
public:
    CsvOutput(ListKind kind, std::ostream& out, bool byteOrderMark)
        : kind_(kind), lines_(out), format_(kind), byteOrderMark_(byteOrderMark) {
        const auto& columns = InventoryTables()[kActivityTable].columns;
        for (const CsvField& field : kActivityCsvFields)
            for (std::size_t i = 0; i < columns.size(); ++i)
                if (columns[i].name == field.field)
                    activityFields_.push_back(i);
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i].name == "date")
                dateColumn_ = i;
    }
    void Begin() override {
        if (byteOrderMark_)
            lines_.Buffer() += "\xEF\xBB\xBF";
        CsvLine line(lines_.Buffer());
        if (IsActivityList()) {
            line.Utf8Text(kItemNameCaption);
            for (const CsvField& field : kActivityCsvFields)
                line.Utf8Text(field.caption);
        } else {
            for (const std::string& caption : ColumnsOf(kind_).Captions())
                line.Text(caption);
        }
        Done(line);
    }
    void Row(const ListRecord& record) override {
        CsvLine line(lines_.Buffer());
        if (IsActivityList()) {
            ActivityRow(line, *record.activity, record.allItems);
        } else if (record.reorder != nullptr) {
            ReorderRow(line, *record.item, *record.reorder);
        } else if (kind_ == ListKind::kItems) {
            ItemRow(line, *record.item);
        } else {
            for (std::string_view cell : format_.Cells(record))
                line.Text(cell);
        }
        Done(line);
    }
    void End() override { lines_.Flush(); }

private:
    bool IsActivityList() const {
        return kind_ == ListKind::kActivities || kind_ == ListKind::kPurchases;
    }
    void Done(CsvLine& line) {
        line.End();
        lines_.LineDone();
    }
    // The reorder list's columns, its figures as numbers; the days of cover
    // empty for an item that sold nothing (it lasts for ever).
    static void ReorderRow(CsvLine& line, const ItemRecord& item, const tavrin::ReorderRow& row) {
        line.Text(FieldText(item.itemName));
        line.Number(row.inStock);
        line.Number(row.onOrder);
        line.Number(row.reorderLevel);
        line.Number(row.soldPerWeek);
        if (row.daysOfCover >= 0)
            line.Number(row.daysOfCover);
        else
            line.Utf8Text("");
        line.Number(row.suggested);
    }
    // The item list's columns, its figures as numbers.
    static void ItemRow(CsvLine& line, const ItemRecord& item) {
        line.Text(FieldText(item.itemName));
        line.Text(FieldText(item.itemNumber));
        line.Text(FieldText(item.primaryVendor));
        line.Number(item.cost);
        line.Number(item.quantityInStock);
        line.Number(item.quantityOrdered);
        line.Number(item.sellingPrice);
    }
    void ActivityRow(CsvLine& line, const ActivityRecord& activity,
                     std::span<const ItemRecord> allItems) {
        const int item = activity.itemIndex;
        const bool known = item >= 0 && static_cast<std::size_t>(item) < allItems.size();
        line.Text(known ? FieldText(allItems[static_cast<std::size_t>(item)].itemName)
                        : std::string_view());
        const std::vector<FieldValue> values = ActivityValues(0, activity, &days_);
        const bool dateReads = std::holds_alternative<std::string>(values[dateColumn_]);
        for (std::size_t k = 0; k < activityFields_.size(); ++k) {
            if (kActivityCsvFields[k].field == "dateText" && dateReads)
                line.Empty();
            else
                line.Value(values[activityFields_[k]]);
        }
    }

    ListKind kind_;
    BufferedLines lines_;
    ListRowFormatter format_;
    bool byteOrderMark_;
    std::vector<std::size_t> activityFields_;  // into ActivityValues, by kActivityCsvFields
    std::size_t dateColumn_ = 0;
    DateReader days_;
};

// A UTF-8 text as a JSON string: quotes, backslashes and control
// characters escaped, the short forms where JSON has them, everything else
// as it is.
void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    std::size_t plainFrom = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(text.substr(plainFrom, i - plainFrom));
        plainFrom = i + 1;
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default: {
                static constexpr char kHex[] = "0123456789abcdef";
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
            }
        }
    }
    out.append(text.substr(plainFrom));
    out += '"';
}

void AppendJsonNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char text[64];
    out.append(text, nlohmann::detail::to_chars(text, text + sizeof text, value));
}

// A value as JSON: the shortest text that reads back as the same number (an
// infinity or a NaN as null, which JSON has no number for).
void AppendJsonValue(std::string& out, const FieldValue& value) {
    char text[64];
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        const auto [end, ec] = std::to_chars(text, text + sizeof text, *integer);
        out.append(text, end);
    } else if (const auto* real = std::get_if<double>(&value)) {
        AppendJsonNumber(out, *real);
    } else if (const auto* utf8 = std::get_if<std::string>(&value)) {
        AppendJsonString(out, *utf8);
    } else {
        out += "null";
    }
}

// One object a row, written straight into the output buffer.
class JsonOutput : public ListOutput {
public:
    JsonOutput(ListKind kind, std::ostream& out) : kind_(kind), lines_(out) {}
    void Begin() override { lines_.Buffer() += '['; }
    void Row(const ListRecord& record) override {
        std::string& out = lines_.Buffer();
        out += rows_++ ? ",\n" : "\n";
        if (record.activity != nullptr)
            AppendActivity(out, *record.activity, record.allItems);
        else
            AppendObject(out, record);
        lines_.LineDone();
    }
    void End() override {
        lines_.Buffer() += rows_ ? "\n]\n" : "]\n";
        lines_.Flush();
    }

private:
    // The columns of the record's table but its row ids; for an activity,
    // its item's name first and the stored date only when it does not read.
    void AppendObject(std::string& out, const ListRecord& record) {
        if (record.reorder != nullptr) {
            AppendReorder(out, *record.item, *record.reorder);
            return;
        }
        std::size_t table = kVendorTable;
        std::vector<FieldValue> values;
        bool first = true;
        const auto key = [&](std::string_view name) {
            out += first ? "{\"" : ",\"";
            first = false;
            out += name;
            out += "\":";
        };
        if (record.vendor != nullptr) {
            values = VendorValues(0, *record.vendor);
        } else if (record.item != nullptr) {
            table = kItemTable;
            values = ItemValues(0, *record.item);
        } else if (record.customer != nullptr) {
            table = kCustomerTable;
            values = CustomerValues(0, *record.customer);
        } else if (record.activity != nullptr) {
            table = kActivityTable;
            values = ActivityValues(0, *record.activity, &days_);
            const int item = record.activity->itemIndex;
            const bool known = item >= 0 && static_cast<std::size_t>(item) < record.allItems.size();
            key("itemName");
            AppendJsonString(out, known ? Cp1252ToUtf8(FieldText(record.allItems[item].itemName))
                                        : std::string());
        }
        const auto& columns = InventoryTables()[table].columns;
        const bool dateReads = table == kActivityTable && !std::holds_alternative<std::monostate>(
                                                              values[IndexOf(columns, "date")]);
        for (std::size_t i = 0; i < columns.size() && i < values.size(); ++i) {
            const std::string_view name = columns[i].name;
            if (name == "rowId" || name == "itemRowId" || (name == "dateText" && dateReads))
                continue;
            // A field that the activity's kind does not have is left out.
            if (table == kActivityTable && name != "date" &&
                std::holds_alternative<std::monostate>(values[i]))
                continue;
            key(name);
            AppendJsonValue(out, values[i]);
        }
        out += first ? "{}" : "}";
    }

    // The activity table's columns, in their order, read from the record
    // itself: a listing has a million of them.
    void AppendActivity(std::string& out, const ActivityRecord& a,
                        std::span<const ItemRecord> allItems) {
        const int item = a.itemIndex;
        const bool known = item >= 0 && static_cast<std::size_t>(item) < allItems.size();
        out += "{\"itemName\":";
        AppendText(out, known ? FieldText(allItems[static_cast<std::size_t>(item)].itemName)
                              : std::string_view());
        out += ",\"kind\":\"";
        out += ActivityKindName(a.kind);
        out += "\",\"date\":";
        const std::string_view storedDate = FieldText(a.date);
        if (const std::string* iso = Iso(storedDate)) {
            AppendJsonString(out, *iso);
        } else {
            out += "null,\"dateText\":";
            AppendText(out, storedDate);
        }
        const auto number = [&](const char* key, double value) {
            out += key;
            AppendJsonNumber(out, value);
        };
        switch (a.kind) {
            case kOrdered:
                number(",\"quantity\":", a.ordered.quantity);
                out += ",\"vendor\":";
                AppendText(out, FieldText(a.ordered.vendor));
                break;
            case kReceived:
                number(",\"quantity\":", a.received.quantity);
                number(",\"cost\":", a.received.cost);
                out += ",\"vendor\":";
                AppendText(out, FieldText(a.received.vendor));
                break;
            default:
                number(",\"quantity\":", a.sold.quantity);
                number(",\"price\":", a.sold.price);
                number(",\"cost\":", a.sold.cost);
                break;
        }
        if (a.kind == kSold) {
            const CustomerRecord& c = a.sold.customer;
            const std::pair<const char*, std::string_view> fields[] = {
                {",\"customerLastName\":", FieldText(c.lastName)},
                {",\"customerFirstName\":", FieldText(c.firstName)},
                {",\"customerStreet\":", FieldText(c.street)},
                {",\"customerCity\":", FieldText(c.city)},
                {",\"customerState\":", FieldText(c.state)},
                {",\"customerZip\":", FieldText(c.zip)},
                {",\"customerPhone\":", FieldText(c.phone)}};
            for (const auto& [key, text] : fields) {
                out += key;
                AppendText(out, text);
            }
        }
        out += '}';
    }

    // Record bytes as a JSON string.
    void AppendText(std::string& out, std::string_view bytes) {
        // Most texts are plain ASCII, the same in both sets and unescaped.
        const bool plain = std::all_of(bytes.begin(), bytes.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u >= 0x20 && u < 0x80 && c != '"' && c != '\\';
        });
        if (plain) {
            out += '"';
            out += bytes;
            out += '"';
            return;
        }
        utf8_.clear();
        AppendCp1252AsUtf8(utf8_, bytes);
        AppendJsonString(out, utf8_);
    }

    // The ISO text of a stored date, made once per day; nullptr when the
    // date does not read.
    const std::string* Iso(std::string_view storedDate) {
        const DateReader::Day* day = days_.Read(storedDate);
        if (day == nullptr)
            return nullptr;
        if (day->number == DateReader::kNoNumber) {
            uncounted_ = IsoDay(day->time);
            return uncounted_.empty() ? nullptr : &uncounted_;
        }
        if (day->number >= isoDays_.size())
            isoDays_.resize(day->number + 1);
        std::optional<std::string>& iso = isoDays_[day->number];
        if (!iso)
            iso = IsoDay(day->time);
        return iso->empty() ? nullptr : &*iso;
    }

    // The reorder list's columns; the days of cover null for an item that
    // sold nothing (it lasts for ever).
    void AppendReorder(std::string& out, const ItemRecord& item, const ReorderRow& row) {
        out += "{\"itemName\":";
        AppendText(out, FieldText(item.itemName));
        const auto number = [&](const char* key, double value) {
            out += key;
            AppendJsonNumber(out, value);
        };
        number(",\"inStock\":", row.inStock);
        number(",\"onOrder\":", row.onOrder);
        number(",\"reorderLevel\":", row.reorderLevel);
        number(",\"soldPerWeek\":", row.soldPerWeek);
        if (row.daysOfCover < 0)
            out += ",\"daysOfCover\":null";
        else
            number(",\"daysOfCover\":", row.daysOfCover);
        number(",\"suggested\":", row.suggested);
        out += '}';
    }

    static std::size_t IndexOf(const std::vector<Column>& columns, std::string_view name) {
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i].name == name)
                return i;
        return 0;
    }

    ListKind kind_;
    BufferedLines lines_;
    std::size_t rows_ = 0;
    DateReader days_;
    std::vector<std::optional<std::string>> isoDays_;  // by DateReader::Day::number
    std::string uncounted_;
    std::string utf8_;
};

}  // namespace

std::optional<ListFormat> ParseListFormat(std::string_view name) {
    if (name == "tsv")
        return ListFormat::kTsv;
    if (name == "csv")
        return ListFormat::kCsv;
    if (name == "json")
        return ListFormat::kJson;
    return std::nullopt;
}

std::unique_ptr<ListOutput> MakeListOutput(ListFormat format, ListKind kind, std::ostream& out,
                                           bool startsFile) {
    switch (format) {
        case ListFormat::kCsv:
            return std::make_unique<CsvOutput>(kind, out, startsFile);
        case ListFormat::kJson:
            return std::make_unique<JsonOutput>(kind, out);
        case ListFormat::kTsv:
            break;
    }
    return std::make_unique<TsvOutput>(kind, out);
}

}  // namespace tavrin
