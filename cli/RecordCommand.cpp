// `record order|receive|sale ITEM [options]`: one activity recorded as the
// program's three recording forms record it, with their defaults, their
// checks and their messages, for a till or a web shop that scripts its sales.
#include <cstdio>
#include <ctime>
#include <numeric>
#include <optional>
#include <span>
#include <vector>

#include "cli/Command.h"
#include "cli/DataSession.h"
#include "data/Clock.h"
#include "data/Dates.h"
#include "data/FixedText.h"
#include "data/NumberText.h"
#include "data/Records.h"
#include "data/Windows1252.h"

namespace tavrin {
namespace {

constexpr OptionSpec kRecordOptions[] = {
    {"--quantity"}, {"--cost"},   {"--price"}, {"--vendor"}, {"--date"}, {"--last"},
    {"--first"},    {"--street"}, {"--city"},  {"--state"},  {"--zip"},  {"--phone"},
};

// The forms' own refusals.
constexpr char kNotANumber[] = "Please enter a number.";
constexpr char kNotAnInteger[] = "Please enter an integer.";
constexpr char kNotADate[] = "Enter the date as month/day/year, for example 01/31/1996.";

enum class RecordKind { kOrder, kReceive, kSale };

// The options a kind takes; the others are refused.
bool TakesOption(RecordKind kind, std::string_view option) {
    if (option == "--quantity" || option == "--date")
        return true;
    switch (kind) {
        case RecordKind::kOrder:
            return option == "--vendor";
        case RecordKind::kReceive:
            return option == "--vendor" || option == "--cost";
        case RecordKind::kSale:
            return option != "--vendor";
    }
    return false;
}

// A date as the forms store it (month/day/year as typed); an ISO 8601 date
// (YYYY-MM-DD) is turned into that form. false when it does not read.
bool StoredDate(const std::string& text, std::string& date) {
    int year = 0, month = 0, day = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &tail) == 3 &&
        text.size() == 10 && month >= 1 && month <= 12 && day >= 1 && day <= 31) {
        date = std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year);
    } else {
        date = text;
    }
    std::time_t when = 0;
    return date.size() < kDateCapacity && ParseDate(date, when) == kDone;
}

class Recorder {
public:
    Recorder(const ParsedArguments& args, Reporter& report) : args_(args), report_(report) {}

    // A number option, or the form's default; a usage error when it does not
    // read.
    int Number(const char* option, double fallback, double& value, bool whole = false) {
        const auto given = args_.Value(option);
        if (!given) {
            value = fallback;
            return kExitOk;
        }
        if (whole ? !ReadsAsInteger(*given) : !ReadsAsNumber(*given))
            return report_.UsageError(std::string(option) + ": " +
                                      (whole ? kNotAnInteger : kNotANumber));
        value = whole ? static_cast<double>(ParseLong(*given)) : ParseDouble(*given);
        return kExitOk;
    }

    // A text option into a field of `width` bytes; refused when it cannot be
    // stored or does not fit, as the forms refuse it.
    int Text(const char* option, char* field, std::size_t width) {
        const auto given = args_.Value(option);
        if (!given)
            return kExitOk;
        std::string bytes;
        if (int s = RecordTextArgument(*given, option, bytes, report_))
            return s;
        if (!FitsField(bytes, width))
            return report_.UsageError(std::string(option) + ": Enter no more than " +
                                      std::to_string(width - 1) + " characters.");
        SetField(field, width, bytes);
        return kExitOk;
    }

private:
    const ParsedArguments& args_;
    Reporter& report_;
};

// The whole-table position of the only item named `name` among those at
// `positions` (ignoring case; an exact spelling wins among several), or -1
// after reporting why not.
int FindNamedItem(std::span<const std::size_t> positions, const CInventoryData::ItemNameAt& nameAt,
                  std::string_view name, Reporter& report) {
    int found = -1, exact = -1;
    int matches = 0, exactMatches = 0;
    for (const std::size_t i : positions) {
        const std::string_view itemName = nameAt(i);
        if (!EqualNoCase(itemName, name))
            continue;
        found = static_cast<int>(i);
        ++matches;
        if (itemName == name) {
            exact = static_cast<int>(i);
            ++exactMatches;
        }
    }
    if (matches == 1)
        return found;
    if (exactMatches == 1)
        return exact;
    if (matches == 0)
        report.Failure("record: no item is named '" + Cp1252ToUtf8(name) + "'; nothing recorded");
    else
        report.Failure("record: " + std::to_string(matches) + " items are named '" +
                       Cp1252ToUtf8(name) + "'; nothing recorded");
    return -1;
}

// The vendor an order or a receipt names: --vendor, a listed vendor's name
// (its own spelling kept), or by default the first vendor whose name begins
// with the item's primary vendor, as the forms preselect it.
int ChooseVendor(const ParsedArguments& args, const CVendorData& vendors, const ItemRecord& item,
                 std::string& vendor, Reporter& report) {
    const auto listed = vendors.AllVendors();
    if (const auto given = args.Value("--vendor")) {
        std::string bytes;
        if (int s = RecordTextArgument(*given, "--vendor", bytes, report))
            return s;
        for (const VendorRecord& v : listed) {
            if (EqualNoCase(FieldText(v.vendorName), bytes)) {
                vendor = FieldText(v.vendorName);
                return kExitOk;
            }
        }
        return report.Failure("record: no vendor '" + *given + "' is listed; nothing recorded");
    }
    const std::string_view primary = FieldText(item.primaryVendor);
    vendor.clear();
    if (primary.empty())
        return kExitOk;
    for (const VendorRecord& v : listed) {
        if (StartsWithNoCase(FieldText(v.vendorName), primary)) {
            vendor = FieldText(v.vendorName);
            break;
        }
    }
    return kExitOk;
}

class RecordCommand : public Command {
public:
    std::string_view Name() const override { return "record"; }
    std::span<const OptionSpec> Options() const override { return kRecordOptions; }

    int Run(const ParsedArguments& args, CommandContext& context) override {
        Reporter& report = context.report;
        if (int s = CheckPositionals(args, 2, "record", "order|receive|sale and ITEM", report))
            return s;
        RecordKind kind;
        const std::string& what = args.positionals[0];
        if (what == "order")
            kind = RecordKind::kOrder;
        else if (what == "receive")
            kind = RecordKind::kReceive;
        else if (what == "sale")
            kind = RecordKind::kSale;
        else
            return report.UsageError("record: '" + what + "' is not order, receive or sale");
        for (const auto& [option, value] : args.options) {
            if (!TakesOption(kind, option))
                return report.UsageError("record " + what + ": option " + option +
                                         " does not apply");
        }
        std::string itemName;
        if (int s = RecordTextArgument(args.positionals[1], "ITEM", itemName, report))
            return s;
        std::string date = FormatEntryDate(Clock::Now());
        if (const auto given = args.Value("--date"); given && !StoredDate(*given, date))
            return report.UsageError(std::string("--date: ") + kNotADate);

        DataSession session(context.directory, nullptr, context.server);
        std::string problem;
        if (!session.BeginChange(problem))
            return report.Failure(problem);
        const auto choose = [&](std::span<const std::size_t> positions,
                                const CInventoryData::ItemNameAt& nameAt) {
            return FindNamedItem(positions, nameAt, itemName, report);
        };
        // Most recordings need one item's activities, not every item's.
        switch (session.LoadOneItem(itemName, choose, kind != RecordKind::kSale)) {
            case CInventoryData::OneItemLoad::kLoaded:
                if (const auto s = Record(kind, args, session, 0, date, context))
                    return *s;
                break;  // the journal changed meanwhile: nothing was recorded
            case CInventoryData::OneItemLoad::kNotChosen:
                return kExitFailed;
            case CInventoryData::OneItemLoad::kWholeLoad:
                break;
        }
        const std::optional<DataFileIdentities> loaded = CurrentIdentities(context.directory);
        if (int s = LoadSoundData(session, report))
            return s;
        const std::span<const ItemRecord> items = session.Inventory().GetAllItems();
        std::vector<std::size_t> every(items.size());
        std::iota(every.begin(), every.end(), std::size_t{0});
        const int position = FindNamedItem(
            every, [&](std::size_t i) { return FieldText(items[i].itemName); }, itemName, report);
        if (position < 0)
            return kExitFailed;
        const std::optional<int> s = Record(kind, args, session, position, date, context);
        // Recorded through the journal, the files as they were: the next
        // recording may read only its item.
        if (s == kExitOk && loaded && CurrentIdentities(context.directory) == loaded)
            session.KeepItemGroupIndex(*loaded);
        return s.value_or(kExitFailed);
    }

private:
    // Records one activity of the item at `position` (a row of the shown
    // list) and tells what it left; the exit status, or std::nullopt when
    // the tables came from LoadOneItem and the journal was changed by another
    // program meanwhile (nothing is then recorded).
    static std::optional<int> Record(RecordKind kind, const ParsedArguments& args,
                                     DataSession& session, int position, const std::string& date,
                                     CommandContext& context) {
        Reporter& report = context.report;
        CInventoryData& inventory = session.Inventory();
        const ItemRecord item = inventory.GetAllItems()[static_cast<std::size_t>(position)];
        Recorder recorder(args, report);
        DoneResult recorded = kNotDone;
        switch (kind) {
            case RecordKind::kOrder: {
                OrderedActivity body = ZeroRecord<OrderedActivity>();
                std::string vendor;
                if (int s = recorder.Number("--quantity", item.reorderQuantity, body.quantity))
                    return s;
                if (int s = ChooseVendor(args, session.Vendors(), item, vendor, report))
                    return s;
                SetField(body.vendor, vendor);
                recorded = inventory.AddOrdered(body, position, date, 1);
                break;
            }
            case RecordKind::kReceive: {
                ReceivedActivity body = ZeroRecord<ReceivedActivity>();
                std::string vendor;
                if (int s = recorder.Number("--quantity", item.quantityOrdered, body.quantity))
                    return s;
                if (int s = recorder.Number("--cost", item.cost, body.cost))
                    return s;
                if (int s = ChooseVendor(args, session.Vendors(), item, vendor, report))
                    return s;
                SetField(body.vendor, vendor);
                recorded = inventory.AddReceived(body, position, date, 1);
                break;
            }
            case RecordKind::kSale: {
                SoldActivity body = ZeroRecord<SoldActivity>();
                if (int s = recorder.Number("--price", item.sellingPrice, body.price))
                    return s;
                if (int s = recorder.Number("--cost", item.cost, body.cost))
                    return s;
                if (int s = recorder.Number("--quantity", 1, body.quantity, true))
                    return s;
                CustomerRecord& c = body.customer;
                const struct {
                    const char* option;
                    char* field;
                    std::size_t width;
                } texts[] = {
                    {"--last", c.lastName, sizeof c.lastName},
                    {"--first", c.firstName, sizeof c.firstName},
                    {"--street", c.street, sizeof c.street},
                    {"--city", c.city, sizeof c.city},
                    {"--state", c.state, sizeof c.state},
                    {"--zip", c.zip, sizeof c.zip},
                    {"--phone", c.phone, sizeof c.phone},
                };
                for (const auto& text : texts) {
                    if (int s = recorder.Text(text.option, text.field, text.width))
                        return s;
                }
                recorded = inventory.AddSold(body, position, date, 1);
                break;
            }
        }
        if (recorded == kNotDone)
            return report.Failure("record: there is not enough memory; nothing recorded");
        // A change of one item: an entry of the journal, not the files
        // rewritten.
        std::string problem;
        if (!session.RecordChanges(problem)) {
            if (problem.empty())
                return std::nullopt;
            return report.Failure(problem);
        }
        context.ChangeMade();
        const ItemRecord& now = inventory.GetAllItems()[static_cast<std::size_t>(position)];
        context.out << "Recorded for " << Cp1252ToUtf8(FieldText(now.itemName)) << " on " << date
                    << "; in stock " << FormatC("%.1f", now.quantityInStock) << ", on order "
                    << FormatC("%.1f", now.quantityOrdered) << ".\n";
        return kExitOk;
    }
};

}  // namespace

std::unique_ptr<Command> MakeRecordCommand() {
    return std::make_unique<RecordCommand>();
}

}  // namespace tavrin
