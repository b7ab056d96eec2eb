// `report inventory` and `report item NAME`: the report lines, one per line,
// or with --pdf FILE the printed page as a PDF file.
#include <ctime>
#include <optional>

#include "cli/Command.h"
#include "cli/DataSession.h"
#include "cli/OutputFile.h"
#include "cli/ReportPdf.h"
#include "data/Clock.h"
#include "data/FixedText.h"
#include "data/Windows1252.h"
#include "reports/text/ReportLines.h"

namespace tavrin {
namespace {

class ReportCommand : public Command {
public:
    std::string_view Name() const override { return "report"; }
    std::span<const OptionSpec> Options() const override { return kOptions; }

    int Run(const ParsedArguments& args, CommandContext& context) override {
        Reporter& report = context.report;
        const auto& positionals = args.positionals;
        if (positionals.empty())
            return report.UsageError("report: missing 'inventory' or 'item NAME'");
        const bool inventoryReport = positionals[0] == "inventory";
        if (!inventoryReport && positionals[0] != "item")
            return report.UsageError("report: unknown report '" + positionals[0] +
                                     "' (inventory, item)");
        if (inventoryReport) {
            if (int s = CheckPositionals(args, 1, "report inventory", "", report))
                return s;
        } else {
            if (int s = CheckPositionals(args, 2, "report item", "NAME", report))
                return s;
        }
        // The output is checked before any work is done for it.
        std::optional<OutputFile> pdfOutput;
        if (auto pdf = args.Value("--pdf")) {
            int status = kExitOk;
            pdfOutput = OutputFile::Choose("report", *pdf, context, status);
            if (!pdfOutput)
                return status;
        }
        ItemRecord criteria = ZeroRecord<ItemRecord>();
        std::string name;
        if (!inventoryReport) {
            if (int s = RecordTextArgument(positionals[1], "report item: NAME", name, report))
                return s;
            // A cut name would find items the whole name does not begin.
            if (!FitsField(name, sizeof criteria.itemName))
                return report.UsageError("report item: NAME longer than " +
                                         std::to_string(sizeof criteria.itemName - 1) +
                                         " characters");
            SetField(criteria.itemName, name);
        }

        DataSession session(context.directory, &context.report);
        if (int s = LoadSoundData(session, report))
            return s;
        CInventoryData& inventory = session.Inventory();
        const InventoryTotals totals = inventory.ComputeInventoryTotals();
        std::time_t earliest = 0;
        inventory.GetEarliestActivityDate(earliest);
        const auto items = inventory.GetAllItems();
        ReportLines lines;
        if (inventoryReport) {
            lines = InventoryReportLines(static_cast<int>(items.size()), totals, earliest,
                                         Clock::Now());
        } else {
            const int found = inventory.FindItem(criteria);
            if (found < 0)
                return report.Failure("no item whose name begins with '" + positionals[1] +
                                      "' in " + (session.Directory() / kItemsFile).string());
            lines = ItemReportLines(items[static_cast<std::size_t>(found)], totals, earliest,
                                    Clock::Now());
        }
        if (pdfOutput) {
            std::string pdf, error;
            if (!DrawReportPdf(lines, pdf, error))
                return report.Failure(error);
            if (const int failure = pdfOutput->Write([&](FileSink& out) { return out.Write(pdf); }))
                return pdfOutput->Failure(failure);
            return kExitOk;
        }
        context.out << Cp1252ToUtf8(RenderReportLines(lines));
        return kExitOk;
    }

private:
    static constexpr OptionSpec kOptions[] = {{"--pdf"}};
};

}  // namespace

std::unique_ptr<Command> MakeReportCommand() {
    return std::make_unique<ReportCommand>();
}

}  // namespace tavrin
