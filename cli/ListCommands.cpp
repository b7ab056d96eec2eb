// `list` and `export`: the rows of one list, as tab-separated lines or as the
// page text that printing and export produce.
#include <charconv>
#include <ostream>
#include <streambuf>
#include <system_error>
#include <vector>

#include "cli/Command.h"
#include "cli/DataSession.h"
#include "cli/ListRequest.h"
#include "cli/OutputFile.h"
#include "cli/ToolSettings.h"
#include "data/Clock.h"
#include "data/DataFiles.h"
#include "data/FileIO.h"
#include "data/SinkStream.h"
#include "data/Windows1252.h"
#include "reports/text/ListOutput.h"
#include "reports/text/ListText.h"

namespace tavrin {
namespace {

// The customer list needs no other file.
DataSession::Scope ScopeOf(ListKind kind) {
    // Both commands pass this to LoadSoundData, so the same list reads the same files whether it
    // is printed or exported.
    return kind == ListKind::kCustomers ? DataSession::Scope::kCustomers : DataSession::Scope::kAll;
}

// Prints the rows to the command's output stream in one of three formats. The format is checked
// before the session loads, so a mistyped one costs no reading of the data files.
class ListCommand : public Command {
public:
    ListCommand() {
        options_.assign(ListOptions().begin(), ListOptions().end());
        options_.push_back({"--format"});
    }
    std::string_view Name() const override { return "list"; }
    std::span<const OptionSpec> Options() const override { return options_; }

    int Run(const ParsedArguments& args, CommandContext& context) override {
        // Tested first so that a missing LIST gets its own message; CheckPositionals then deals
        // with any other wrong count.
        if (args.positionals.empty())
            return context.report.UsageError("list: missing LIST");
        if (int s = CheckPositionals(args, 1, "list", "LIST", context.report))
            return s;
        ListRequest request;
        if (int s = ParseListRequest(args.positionals[0], args, request, context.report))
            return s;
        const std::string formatName = args.Value("--format").value_or("tsv");
        const std::optional<ListFormat> format = ParseListFormat(formatName);
        if (!format)
            return context.report.UsageError("list: unknown format '" + formatName +
                                             "' (tsv|csv|json)");
        DataSession session(context.directory, &context.report, context.server);
        if (int s = LoadSoundData(session, context.report, ScopeOf(request.kind)))
            return s;
        const auto output =
            MakeListOutput(*format, request.kind, context.out, context.outputStartsFile);
        // The captions wait for the first row, so that a list that fails
        // prints nothing.
        bool started = false;
        // Safe to call before every row: the flag lets Begin run only once.
        const auto start = [&] {
            if (!started)
                output->Begin();
            started = true;
        };
        int status =
            ForEachListRecord(request, session, context.report, [&](const ListRecord& record) {
                start();
                output->Row(record);
                // Tells the listing whether the stream still accepts data after this row.
                return context.out.good();
            });
        if (status == kExitOk) {
            // A list without rows has not started yet, so it gets its captions or opening here and
            // is still complete output. After a failed listing neither call is made.
            start();
            output->End();
        }
        return status;
    }

private:
    // A member rather than a local, since Options() returns a span over it; it is filled in the
    // constructor and not changed afterwards.
    std::vector<OptionSpec> options_;
};

// A whole number within [low, high], or std::nullopt.
std::optional<int> ParseBounded(const std::string& text, int low, int high) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses trailing text and ec refuses an empty or overflowing one. With limits
    // 20 and 500, "80" gives 80, while "80x", "+80", "" and "501" give nothing; both limits
    // themselves are accepted.
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// Lays the rows out as pages and streams them into the chosen output. Arguments, print settings
// and the output are settled before the data is loaded, so a mistake in any of them is reported
// without reading the tables.
class ExportCommand : public Command {
public:
    ExportCommand() {
        options_.assign(ListOptions().begin(), ListOptions().end());
        options_.push_back({"--chars"});
        options_.push_back({"--lines"});
        options_.push_back({"--company"});
    }
    std::string_view Name() const override { return "export"; }
    std::span<const OptionSpec> Options() const override { return options_; }

    int Run(const ParsedArguments& args, CommandContext& context) override {
        Reporter& report = context.report;
        if (int s = CheckPositionals(args, 2, "export", "LIST and FILE", report))
            return s;
        ListRequest request;
        if (int s = ParseListRequest(args.positionals[0], args, request, report))
            return s;

        // The same limits as the Custom Print Settings dialog.
        CustomPrintSettings stored;
        if (std::string problem; !ReadToolPrintSettings(stored, problem))
            return report.Failure("export: cannot read the print settings: " + problem);
        // The stored settings are the starting values; each option given below replaces just its
        // own field, for this run only.
        ListPrintSettings settings{stored.charsPerLine, stored.linesPerPage, stored.company};
        if (auto chars = args.Value("--chars")) {
            auto n = ParseBounded(*chars, 20, 500);
            if (!n)
                return report.UsageError("export: --chars '" + *chars +
                                         "' is not a number from 20 to 500");
            settings.charsPerLine = *n;
        }
        if (auto lines = args.Value("--lines")) {
            auto n = ParseBounded(*lines, 20, 200);
            if (!n)
                return report.UsageError("export: --lines '" + *lines +
                                         "' is not a number from 20 to 200");
            settings.linesPerPage = *n;
        }
        if (auto company = args.Value("--company")) {
            std::string bytes;
            if (int s = RecordTextArgument(*company, "export: --company", bytes, report))
                return s;
            // Counts the bytes RecordTextArgument produced, not those of the argument as typed: 30
            // pass, 31 are refused.
            if (bytes.size() > 30)
                return report.UsageError("export: --company: text longer than 30 characters");
            settings.company = std::move(bytes);
        }

        int status = kExitOk;
        // When no output comes back, status holds the exit code to return.
        const auto output = OutputFile::Choose("export", args.positionals[1], context, status);
        if (!output)
            return status;
        DataSession session(context.directory, &context.report, context.server);
        if (int s = LoadSoundData(session, report, ScopeOf(request.kind)))
            return s;
        const ListColumns& columns = ColumnsOf(request.kind);
        const auto captions = columns.Captions();
        const auto widths = columns.DefaultWidths();
        // The text goes to the file as it is laid out, never whole in memory.
        int listed = kExitOk;
        // Two results come out of this call: error tells how the writing went, and listed, set
        // inside the callback, how the listing went. Both are needed to choose the exit code
        // below.
        const int error = output->Write([&](FileSink& out) {
            // Joins the layers: the writer prints to the stream, the stream hands its pieces to
            // this sink, and the sink passes them to the file and returns whether they were taken.
            const ByteSink sink = [&out](std::string_view piece) { return out.Write(piece); };
            SinkStream text(sink);
            ListTextWriter writer(text, captions, widths, settings, columns.printTitle,
                                  Clock::Now());
            // Written before the first row is asked for, so a list without rows still yields a
            // page with its header.
            writer.WritePageHeader();
            listed = ForEachListRow(request, session, report, [&](RowFormatter::Cells cells) {
                writer.WriteRow(cells);
                return text.good();
            });
            // The flush belongs inside the callback: the stream is local to it, and a write that
            // fails only on the last buffered piece has to count as a failure. When the listing
            // failed, the flush is skipped and false is returned.
            return listed == kExitOk && text.flush().good();
        });
        // Comes before the error test because a failed listing also makes the callback return
        // false. Its own exit code has to win, or the failure would be put down to the output
        // file.
        if (listed != kExitOk)
            return listed;
        if (error != 0)
            return output->Failure(error);
        return kExitOk;
    }

private:
    std::vector<OptionSpec> options_;
};

}  // namespace

// The command classes are local to their source file, so this function and the next are how other
// code obtains them, as plain Command pointers that the caller owns.
std::unique_ptr<Command> MakeListCommand() {
    return std::make_unique<ListCommand>();
}
std::unique_ptr<Command> MakeExportCommand() {
    return std::make_unique<ExportCommand>();
}

}  // namespace tavrin
