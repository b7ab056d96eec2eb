// `report inventory` and `report item NAME`: the report lines, one per line,
// or with --pdf FILE the printed page as a PDF file. `report sales [ITEM]`:
// the sales and stock chart of an item or of the whole inventory, as a PDF,
// SVG or PNG file, or its month figures as lines of text.
#include <locale.h>

#include <ctime>
#include <future>
#include <new>
#include <optional>
#include <system_error>

#include "cli/Command.h"
#include "cli/DataSession.h"
#include "cli/OutputFile.h"
#include "cli/ReportDrawing.h"
#include "data/Clock.h"
#include "data/FixedText.h"
#include "data/SalesHistory.h"
#include "data/Windows1252.h"
#include "reports/text/ReportLines.h"

namespace tavrin {
namespace {

// Making a GUI application sets the process's locale from the environment;
// a thread that runs meanwhile keeps the C locale the tool runs in, so that
// its messages read the same either way.
class CLocaleForThread {
public:
    CLocaleForThread() : c_(::newlocale(LC_ALL_MASK, "C", locale_t{})) {
        if (c_ != locale_t{})
            previous_ = ::uselocale(c_);
    }
    ~CLocaleForThread() {
        if (c_ != locale_t{}) {
            ::uselocale(previous_);
            ::freelocale(c_);
        }
    }
    CLocaleForThread(const CLocaleForThread&) = delete;
    CLocaleForThread& operator=(const CLocaleForThread&) = delete;

private:
    locale_t c_;
    locale_t previous_ = LC_GLOBAL_LOCALE;
};

class ReportCommand : public Command {
public:
    std::string_view Name() const override { return "report"; }
    std::span<const OptionSpec> Options() const override { return kOptions; }

    int Run(const ParsedArguments& args, CommandContext& context) override {
        Reporter& report = context.report;
        const auto& positionals = args.positionals;
        if (positionals.empty())
            return report.UsageError("report: missing 'inventory' or 'item NAME'");
        if (positionals[0] == "sales")
            return RunSales(args, context);
        const bool inventoryReport = positionals[0] == "inventory";
        if (!inventoryReport && positionals[0] != "item")
            return report.UsageError("report: unknown report '" + positionals[0] +
                                     "' (inventory, item, sales)");
        for (const char* picture : {"--svg", "--png"})
            if (args.Has(picture))
                return report.UsageError(std::string("report: ") + picture +
                                         " is for the sales chart only");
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
        if (!inventoryReport) {
            if (int s = ItemCriteria(positionals[1], "report item", criteria, report))
                return s;
        }

        DataSession session(context.directory, &context.report, context.server);
        session.FindEarliestDateAtLoad();
        const auto load = [&] {
            return LoadSoundData(session, report, DataSession::Scope::kItemFigures);
        };
        std::unique_ptr<ReportPdfDrawing> drawer;
        if (pdfOutput) {
            // The drawing module, the GUI application and the fonts take
            // about as long as drawing the page: they are made while the
            // data loads.
            std::future<int> loaded;
            try {
                loaded = std::async(std::launch::async, [&] {
                    const CLocaleForThread cLocale;
                    return load();
                });
            } catch (const std::system_error&) {
                // No thread to be had: one after the other, as ever.
            }
            std::string problem;
            const ReportDrawing* drawing = LoadReportDrawing(problem);
            if (drawing != nullptr) {
                drawer = drawing->MakeReportPdfDrawer(problem);
                if (drawer)
                    drawer->Prepare();
            }
            const int s = loaded.valid() ? loaded.get() : load();
            if (s != kExitOk)
                return s;
            if (!drawer)
                return report.Failure(problem);
        } else if (int s = load()) {
            return s;
        }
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
            if (found == kNotFound)
                return report.Failure("no item whose name begins with '" + positionals[1] +
                                      "' in " + session.Where(kItemsFile));
            lines = ItemReportLines(items[static_cast<std::size_t>(found)], totals, earliest,
                                    Clock::Now());
        }
        if (pdfOutput) {
            std::string pdf, error;
            if (!drawer->Draw(lines, pdf, error))
                return report.Failure(error);
            if (const int failure = pdfOutput->Write([&](FileSink& out) { return out.Write(pdf); }))
                return pdfOutput->Failure(failure);
            return kExitOk;
        }
        context.out << Cp1252ToUtf8(RenderReportLines(lines));
        return kExitOk;
    }

private:
    // The criteria that find the first item whose name begins with `text`.
    static int ItemCriteria(const std::string& text, const std::string& command,
                            ItemRecord& criteria, Reporter& report) {
        std::string name;
        if (int s = RecordTextArgument(text, command + ": NAME", name, report))
            return s;
        // A cut name would find items the whole name does not begin.
        if (!FitsField(name, sizeof criteria.itemName))
            return report.UsageError(command + ": NAME longer than " +
                                     std::to_string(sizeof criteria.itemName - 1) + " characters");
        SetField(criteria.itemName, name);
        return kExitOk;
    }

    static int RunSales(const ParsedArguments& args, CommandContext& context) {
        Reporter& report = context.report;
        const auto& positionals = args.positionals;
        if (positionals.size() > 2)
            return report.UsageError("report sales: unexpected argument '" + positionals[2] + "'");
        struct Output {
            const char* option;
            ChartFileFormat format;
        };
        constexpr Output kOutputs[] = {{"--pdf", ChartFileFormat::kPdf},
                                       {"--svg", ChartFileFormat::kSvg},
                                       {"--png", ChartFileFormat::kPng}};
        const Output* output = nullptr;
        std::string file;
        for (const Output& candidate : kOutputs) {
            if (auto value = args.Value(candidate.option)) {
                if (output != nullptr)
                    return report.UsageError("report sales: give one of --pdf, --svg and --png");
                output = &candidate;
                file = *value;
            }
        }
        ItemRecord criteria = ZeroRecord<ItemRecord>();
        const bool oneItem = positionals.size() == 2;
        if (oneItem) {
            if (int s = ItemCriteria(positionals[1], "report sales", criteria, report))
                return s;
        }
        // The output is checked before any work is done for it.
        std::optional<OutputFile> chartOutput;
        if (output != nullptr) {
            int status = kExitOk;
            chartOutput = OutputFile::Choose("report", file, context, status);
            if (!chartOutput)
                return status;
        }

        DataSession session(context.directory, &context.report, context.server);
        if (int s = LoadSoundData(session, report))
            return s;
        const CInventoryData& inventory = session.Inventory();
        int item = -1;
        std::string itemName;
        if (oneItem) {
            item = inventory.FindItem(criteria);
            if (item == kNotFound)
                return report.Failure("no item whose name begins with '" + positionals[1] +
                                      "' in " + session.Where(kItemsFile));
            itemName = FieldText(inventory.GetAllItems()[static_cast<std::size_t>(item)].itemName);
        }
        SalesChart chart;
        try {
            chart = MakeSalesChart(ComputeSalesHistory(inventory, item), itemName);
        } catch (const std::bad_alloc&) {
            return report.Failure("there is not enough memory for the chart");
        }
        if (chartOutput) {
            // Only a drawing needs the module and Qt's painting.
            std::string error;
            const ReportDrawing* drawing = LoadReportDrawing(error);
            if (drawing == nullptr)
                return report.Failure(error);
            std::string bytes;
            if (!drawing->DrawSalesChartFile(chart, output->format, bytes, error))
                return report.Failure(error);
            if (const int failure =
                    chartOutput->Write([&](FileSink& out) { return out.Write(bytes); }))
                return chartOutput->Failure(failure);
            return kExitOk;
        }
        context.out << Cp1252ToUtf8(RenderSalesFigures(chart));
        return kExitOk;
    }

    // The title, then a line of captions and one line per month, cells
    // separated by tabs, then the footnote.
    static std::string RenderSalesFigures(const SalesChart& chart) {
        std::string out = chart.text.title + "\n" + chart.text.subtitle + "\n";
        out += "Month\t" + chart.text.sold.caption + "\t" + chart.text.gross.caption + "\t" +
               chart.text.stock.caption + "\n";
        for (const MonthFigures& m : chart.history.months)
            out += FormatC("%02d/%04d\t%.2f\t%.2f\t%.2f\n", m.month, m.year, m.quantitySold,
                           m.gross, m.stockAtEnd);
        if (chart.history.months.empty())
            out += chart.text.emptyNote + "\n";
        if (!chart.text.footnote.empty())
            out += chart.text.footnote + "\n";
        return out;
    }

    static constexpr OptionSpec kOptions[] = {{"--pdf"}, {"--svg"}, {"--png"}};
};

}  // namespace

std::unique_ptr<Command> MakeReportCommand() {
    return std::make_unique<ReportCommand>();
}

}  // namespace tavrin
