// The one way the program asks the user for a printer and a page range.
//
// Choose() offers a page range (as a print job computed it) in QPrintDialog
// and gives the printer the user configured, owned by the caller, with the
// range chosen ("all pages" gives the offered from/to), or nothing on cancel.
// Print Setup settings (printer, paper, orientation) carry over to every later
// Choose(). In test mode nothing opens: each request takes the next scripted
// answer (print to a PDF file, optionally with a page range, or cancel) and is
// recorded for the test to read back.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QPageSize>

#include "platform/TestModeScope.h"

class QPrinter;
class QWidget;

namespace tavrin {

struct PageRangeRequest {
    int minPage = 1;
    int maxPage = 1;
    int fromPage = 1;
    int toPage = 1;
};

struct PrintChoice {
    std::unique_ptr<QPrinter> printer;
    int fromPage = 1;  // first page to print, 1-based
    int toPage = 1;    // last page to print, inclusive
};

class PrintDialog {
public:
    // A print to a file that would replace a data file of `directory` (or a
    // file that keeps them whole) is refused, and so is one onto a file that
    // cannot be written: Choose() tells the user and gives nothing.
    static void SetProtectedDirectory(std::filesystem::path directory);
    static std::optional<PrintChoice> Choose(QWidget* parent, const PageRangeRequest& range);
    // The Print Setup dialog over the program's printer settings; true on OK.
    static bool Setup(QWidget* parent);
    // Print preview: a preview window over a printer with the Print Setup
    // settings, whose pages `paint` draws (and draws again when the user
    // changes the paper). It opens in test mode too: tests drive it as they
    // drive a form.
    static void Preview(QWidget* parent, const std::function<void(QPrinter&)>& paint);

    // Test mode: switching it on or off forgets the script and the record.
    static void SetTestMode(bool on);
    static bool InTestMode();
    // The next Choose() prints to the PDF file at `path`, all offered pages or
    // `fromPage` to `toPage`, on `paper` when given, else on the Print Setup
    // paper (turns on test mode).
    static void SetNextPrintToPdf(std::string path, std::optional<int> fromPage = std::nullopt,
                                  std::optional<int> toPage = std::nullopt,
                                  std::optional<QPageSize::PageSizeId> paper = std::nullopt);
    // The next Choose() or Setup() is cancelled (turns on test mode). With
    // nothing scripted, Choose() is cancelled and Setup() is confirmed.
    static void SetNextCancel();
    static std::size_t PendingAnswers();
    // The ranges offered to Choose() in test mode, oldest first.
    static const std::vector<PageRangeRequest>& Asked();
    static int SetupsAsked();
    static void ClearAsked();

    using TestScope = TestModeScope<PrintDialog>;

private:
    static std::optional<PrintChoice> ChooseUnguarded(QWidget* parent,
                                                      const PageRangeRequest& range);
};

}  // namespace tavrin
