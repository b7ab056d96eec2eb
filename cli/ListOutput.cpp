#include "cli/ListOutput.h"

#include <nlohmann/json.hpp>

#include "cli/InventorySchema.h"
#include "data/FixedText.h"
#include "data/Windows1252.h"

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

// The cells of each row between separators, one line a row, the captions
// first: tab-separated as the list shows them, or CSV quoted as RFC 4180
// asks (a cell holding a comma, a quote or a line break is put in quotes,
// its quotes doubled) with CRLF line ends.
class DelimitedOutput : public ListOutput {
public:
    enum class Style { kTabs, kCsv };

    DelimitedOutput(Style style, ListKind kind, std::ostream& out)
        : style_(style), kind_(kind), lines_(out), format_(kind) {}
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
                out += style_ == Style::kTabs ? '\t' : ',';
            if (style_ == Style::kTabs)
                AppendCp1252AsUtf8(out, cells[i]);
            else
                AppendCsvField(out, Cp1252ToUtf8(cells[i]));
        }
        out += style_ == Style::kTabs ? "\n" : "\r\n";
        lines_.LineDone();
    }
    static void AppendCsvField(std::string& out, const std::string& text) {
        if (text.find_first_of(",\"\r\n") == std::string::npos) {
            out += text;
            return;
        }
        out += '"';
        for (char c : text) {
            if (c == '"')
                out += '"';
            out += c;
        }
        out += '"';
    }

    Style style_;
    ListKind kind_;
    BufferedLines lines_;
    ListRowFormatter format_;
};

class JsonOutput : public ListOutput {
public:
    JsonOutput(ListKind kind, std::ostream& out) : kind_(kind), out_(out) {}
    void Begin() override { out_ << '['; }
    void Row(const ListRecord& record) override {
        out_ << (rows_++ ? ",\n" : "\n") << ObjectOf(record).dump();
    }
    void End() override { out_ << (rows_ ? "\n]\n" : "]\n"); }

private:
    using Json = nlohmann::ordered_json;

    // The columns of the record's table but its row ids; for an activity,
    // its item's name first and the stored date only when it does not read.
    Json ObjectOf(const ListRecord& record) const {
        if (record.reorder != nullptr)
            return ReorderObjectOf(*record.item, *record.reorder);
        Json object = Json::object();
        std::size_t table = kVendorTable;
        std::vector<FieldValue> values;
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
            object["itemName"] =
                known ? Cp1252ToUtf8(FieldText(record.allItems[item].itemName)) : std::string();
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
            object[std::string(name)] = JsonOf(values[i]);
        }
        return object;
    }

    // The reorder list's columns; the days of cover null for an item that
    // sold nothing (it lasts for ever).
    static Json ReorderObjectOf(const ItemRecord& item, const ReorderRow& row) {
        Json object = Json::object();
        object["itemName"] = Cp1252ToUtf8(FieldText(item.itemName));
        object["inStock"] = row.inStock;
        object["onOrder"] = row.onOrder;
        object["reorderLevel"] = row.reorderLevel;
        object["soldPerWeek"] = row.soldPerWeek;
        object["daysOfCover"] = row.daysOfCover < 0 ? Json(nullptr) : Json(row.daysOfCover);
        object["suggested"] = row.suggested;
        return object;
    }

    static std::size_t IndexOf(const std::vector<Column>& columns, std::string_view name) {
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (columns[i].name == name)
                return i;
        return 0;
    }

    static Json JsonOf(const FieldValue& value) {
        if (const auto* integer = std::get_if<std::int64_t>(&value))
            return *integer;
        if (const auto* real = std::get_if<double>(&value))
            return *real;  // an infinity or NaN is written as null
        if (const auto* text = std::get_if<std::string>(&value))
            return *text;
        return nullptr;
    }

    ListKind kind_;
    std::ostream& out_;
    std::size_t rows_ = 0;
    mutable DateReader days_;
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

std::unique_ptr<ListOutput> MakeListOutput(ListFormat format, ListKind kind, std::ostream& out) {
    switch (format) {
        case ListFormat::kCsv:
            return std::make_unique<DelimitedOutput>(DelimitedOutput::Style::kCsv, kind, out);
        case ListFormat::kJson:
            return std::make_unique<JsonOutput>(kind, out);
        case ListFormat::kTsv:
            break;
    }
    return std::make_unique<DelimitedOutput>(DelimitedOutput::Style::kTabs, kind, out);
}

}  // namespace tavrin
