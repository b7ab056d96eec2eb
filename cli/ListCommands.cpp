// `list` and `export`: the rows of one list, as tab-separated lines or as the
// page text that printing and export produce.
#include <charconv>
#include <ostream>
#include <streambuf>
#include <vector>

#include "cli/Command.h"
#include "cli/DataSession.h"
#include "cli/ListRequest.h"
#include "data/Clock.h"
#include "data/FileIO.h"
#include "platform/settings/ProfileSettings.h"
#include "reports/text/ListText.h"

namespace tavrin {
namespace {

// Tab-separated lines gathered into large writes: a listing of a million
// rows is a few hundred writes, not millions of small ones.
class TabbedOutput {
public:
    explicit TabbedOutput(std::ostream& out) : out_(out) { buffer_.reserve(kChunk + 1024); }
    ~TabbedOutput() { Flush(); }
    TabbedOutput(const TabbedOutput&) = delete;
    TabbedOutput& operator=(const TabbedOutput&) = delete;

    // false once the output can take no more.
    bool Row(ListRowCells cells) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i)
                buffer_ += '\t';
            buffer_ += cells[i];
        }
        buffer_ += '\n';
        if (buffer_.size() >= kChunk)
            Flush();
        return out_.good();
    }
    bool Row(const std::vector<std::string>& cells) {
        const std::vector<std::string_view> views(cells.begin(), cells.end());
        return Row(views);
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

class ListCommand : public Command {
public:
    std::string_view Name() const override { return "list"; }
    std::span<const OptionSpec> Options() const override { return ListOptions(); }

    int Run(const ParsedArguments& args, CommandContext& context) override {
        if (args.positionals.empty())
            return context.report.UsageError("list: missing LIST");
        if (int s = CheckPositionals(args, 1, "list", "LIST", context.report))
            return s;
        ListRequest request;
        if (int s = ParseListRequest(args.positionals[0], args, request, context.report))
            return s;
        DataSession session(context.directory);
        if (int s = LoadSoundData(session, context.report))
            return s;
        // The captions wait for the first row, so that a list that fails
        // prints nothing.
        TabbedOutput out(context.out);
        bool started = false;
        const auto start = [&] {
            if (!started)
                out.Row(ColumnsOf(request.kind).Captions());
            started = true;
        };
        int status = ForEachListRow(request, session, context.report, [&](ListRowCells cells) {
            start();
            return out.Row(cells);
        });
        if (status == kExitOk)
            start();
        return status;
    }
};

// Hands what is written to it to a sink a large piece at a time.
class PieceBuffer : public std::streambuf {
public:
    explicit PieceBuffer(const ByteSink& sink) : sink_(sink), buffer_(1 << 20) {
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }

private:
    int_type overflow(int_type c) override {
        if (!Hand())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return Hand() ? 0 : -1; }
    bool Hand() {
        const std::string_view piece(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return piece.empty() || sink_(piece);
    }

    const ByteSink& sink_;
    std::vector<char> buffer_;
};

class SinkStream : public std::ostream {
public:
    explicit SinkStream(const ByteSink& sink) : std::ostream(nullptr), buffer_(sink) {
        rdbuf(&buffer_);
    }

private:
    PieceBuffer buffer_;
};

// A whole number within [low, high], or std::nullopt.
std::optional<int> ParseBounded(const std::string& text, int low, int high) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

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
        SettingsStore store;
        CustomPrintSettings stored = ReadCustomPrintSettings(store);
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
            if (company->size() > 30)
                return report.UsageError("export: --company: text longer than 30 characters");
            settings.company = *company;
        }

        DataSession session(context.directory);
        if (int s = LoadSoundData(session, report))
            return s;
        const ListColumns& columns = ColumnsOf(request.kind);
        const auto captions = columns.Captions();
        const auto widths = columns.DefaultWidths();
        const auto path = context.Resolve(args.positionals[1]);
        // The text goes to the file as it is laid out, never whole in memory.
        int listed = kExitOk;
        const bool written = WriteFileReplacing(path, [&](const ByteSink& sink) {
            SinkStream text(sink);
            ListTextWriter writer(text, captions, widths, settings, columns.printTitle,
                                  Clock::Now());
            writer.WritePageHeader();
            listed = ForEachListRow(request, session, report, [&](ListRowCells cells) {
                writer.WriteRow(cells);
                return text.good();
            });
            return listed == kExitOk && text.flush().good();
        });
        if (listed != kExitOk)
            return listed;
        if (!written)
            return report.Failure("cannot write " + path.string());
        return kExitOk;
    }

private:
    std::vector<OptionSpec> options_;
};

}  // namespace

std::unique_ptr<Command> MakeListCommand() {
    return std::make_unique<ListCommand>();
}
std::unique_ptr<Command> MakeExportCommand() {
    return std::make_unique<ExportCommand>();
}

}  // namespace tavrin
