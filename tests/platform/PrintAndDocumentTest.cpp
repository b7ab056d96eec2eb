/*
 * Exercises page-range printing, document opening and the starting of desktop programs, mostly
 * with scripted answers instead of a real dialog or desktop. A TestScope object switches a class
 * to its script, the SetNext calls queue answers, and Asked or Launched then tells what the code
 * requested. The big table test goes one level deeper: it swaps in a fake desktop, so the choice
 * between viewer and browser runs for real while launches are only recorded. The last test starts
 * real short-lived processes.
 */
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <map>

#include "platform/DesktopProcess.h"
#include "platform/DocumentOpener.h"
#include "platform/PrintDialog.h"

namespace tavrin {
namespace {

TEST(PrintDialogScript, PrintsToTheScriptedPdfWithTheChosenRange) {
    PrintDialog::TestScope scope;
    QTemporaryDir dir;
    std::string pdf = dir.filePath("out.pdf").toStdString();
    // Answers are used up in the order queued: the first Choose gets every page, the second pages
    // 2 to 2, the third a cancel.
    PrintDialog::SetNextPrintToPdf(pdf);
    PrintDialog::SetNextPrintToPdf(pdf, 2, 2);
    PrintDialog::SetNextCancel();

    std::optional<PrintChoice> all = PrintDialog::Choose(nullptr, {1, 3, 1, 3});
    ASSERT_TRUE(all && all->printer);
    EXPECT_EQ(all->fromPage, 1);
    EXPECT_EQ(all->toPage, 3);
    EXPECT_EQ(all->printer->outputFormat(), QPrinter::PdfFormat);
    {
        // The painter must be destroyed before the file is looked for: its end closes the print
        // job, which completes the PDF.
        QPainter painter(all->printer.get());  // the printer really prints
        ASSERT_TRUE(painter.isActive());
        painter.drawText(100, 100, "page");
    }
    EXPECT_TRUE(QFile::exists(QString::fromStdString(pdf)));

    std::optional<PrintChoice> second = PrintDialog::Choose(nullptr, {1, 3, 1, 3});
    ASSERT_TRUE(second);
    EXPECT_EQ(second->fromPage, 2);
    EXPECT_EQ(second->toPage, 2);
    EXPECT_FALSE(PrintDialog::Choose(nullptr, {1, 2, 1, 2}));
    EXPECT_FALSE(PrintDialog::Choose(nullptr, {1, 2, 1, 2}));  // nothing scripted

    // The call with nothing scripted is recorded too, hence four. Entries hold the request and not
    // the answer: entry 2 is the cancelled call and still has its toPage of 2.
    ASSERT_EQ(PrintDialog::Asked().size(), 4u);
    EXPECT_EQ(PrintDialog::Asked()[0].maxPage, 3);
    EXPECT_EQ(PrintDialog::Asked()[2].toPage, 2);
}

TEST(DocumentOpenerScript, ResolvesAgainstTheDirectoryAndFailsForAMissingFile) {
    DocumentOpener::TestScope scope;
    QTemporaryDir dir;
    std::string base = dir.path().toStdString();
    QFile doc(dir.filePath("manual.doc"));
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    // An empty file is enough here, because the scripted opener is only asked whether the document
    // exists.
    doc.close();

    EXPECT_EQ(DocumentOpener::Open("manual.doc", base), OpenOutcome::Opened);
    EXPECT_EQ(DocumentOpener::Open("tavrin20.doc", base), OpenOutcome::Missing);
    // A name cannot reach outside by being read by a shell; it is only a path.
    EXPECT_EQ(DocumentOpener::Open("x.doc; rm -rf ~", base), OpenOutcome::Missing);
    // The scripted failure applies to a file that does exist, which is what separates NoViewer
    // from Missing.
    DocumentOpener::SetNextResult(false);
    EXPECT_EQ(DocumentOpener::Open("manual.doc", base), OpenOutcome::NoViewer);

    // Missing documents are recorded as well, each under its path joined to the base directory.
    ASSERT_EQ(DocumentOpener::Asked().size(), 4u);
    EXPECT_EQ(DocumentOpener::Asked()[0], base + "/manual.doc");
    EXPECT_EQ(DocumentOpener::Asked()[2], base + "/x.doc; rm -rf ~");
    // An absolute path stays as it is; the base directory is ignored.
    EXPECT_EQ(DocumentOpener::Resolve("/abs/a.doc", base), "/abs/a.doc");
}

TEST(DocumentOpenerReal, AMissingFileFailsWithoutLaunchingAnything) {
    // Test mode must have ended with the scope of any earlier test, or this would check the script
    // instead of the real opener.
    ASSERT_FALSE(DocumentOpener::InTestMode());
    QTemporaryDir dir;
    EXPECT_EQ(DocumentOpener::Open("tavrin20.doc", dir.path().toStdString()), OpenOutcome::Missing);
}

// A desktop with the given answers: the type xdg-mime reads the document as
// (nothing: xdg-mime cannot be run), the viewer registered for each type,
// and what launching each program comes to (one not listed is not there).
struct FakeDesktop {
    std::optional<std::string> fileType;
    std::map<std::string, std::string> viewers;
    std::map<std::string, LaunchOutcome> programs;

    // Both lambdas capture a copy of the whole struct, so the desktop stays usable after a
    // temporary FakeDesktop is gone, as in the last check of the table test.
    DocumentOpener::Desktop Make(const std::string& links) const {
        DocumentOpener::Desktop desktop;
        desktop.query = [*this](const DesktopCommand& c) -> std::optional<std::string> {
            // Two query shapes are answered, both with three arguments: "filetype" in the second
            // place asks for the document's type, and otherwise the third argument is the type
            // whose viewer is wanted.
            if (!fileType || c.program != "xdg-mime" || c.arguments.size() != 3)
                return std::nullopt;
            if (c.arguments[1] == "filetype")
                return *fileType + "\n";
            auto it = viewers.find(c.arguments[2]);
            // A type without a viewer gives a bare line end and not nullopt, because the query did
            // run. The opener has to tell that apart from an xdg-mime that cannot be run.
            return it == viewers.end() ? "\n" : it->second + "\n";
        };
        desktop.launch = [*this](const DesktopCommand& c) {
            auto it = programs.find(c.program);
            return it == programs.end() ? LaunchOutcome::NotStarted : it->second;
        };
        desktop.linkDirectory = links;
        return desktop;
    }
};

TEST(DocumentOpenerScript, OpensOnlyWhatAViewerOrABrowserReallyTakes) {
    constexpr auto kStarted = LaunchOutcome::Started;
    constexpr auto kFailed = LaunchOutcome::Failed;
    const std::string html = "<!DOCTYPE html>\n<html><head><title>Manual</title></head></html>\n";
    // The literal is split because the "b" of "binary" is a hex digit and would be read as part of
    // the last escape.
    const std::string word = std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "binary";
    const std::string msword = "application/msword";
    struct Case {
        const char* what;
        // A reference to one of the two strings above, which must therefore outlive the table.
        const std::string& contents;
        FakeDesktop desktop;
        bool opened;
        // What was launched: a program and "doc" (the document), "link" (its
        // .html name) or "url" (that name as a file URL).
        std::vector<std::pair<std::string, std::string>> launched;
    };
    // Two cases look alike but differ: with no viewer registered nothing is launched, while
    // without xdg-mime the type is unknown and xdg-open is still tried. In the last case
    // x-www-browser is not there and sensible-browser fails, so firefox is the third attempt; it
    // starts, and chromium is never reached.
    const Case cases[] = {
        {"a registered viewer opens it",
         word,
         {msword, {{msword, "writer.desktop"}}, {{"xdg-open", kStarted}}},
         true,
         {{"xdg-open", "doc"}}},
        {"the opener fails",
         word,
         {msword, {{msword, "writer.desktop"}}, {{"xdg-open", kFailed}}},
         false,
         {{"xdg-open", "doc"}}},
        {"no viewer for its type",
         word,
         {msword, {}, {{"xdg-open", kStarted}, {"firefox", kStarted}}},
         false,
         {}},
        {"no xdg-mime, no opener", word, {std::nullopt, {}, {}}, false, {{"xdg-open", "doc"}}},
        {"HTML that a viewer of its type takes",
         html,
         {msword, {{msword, "writer.desktop"}}, {{"xdg-open", kStarted}}},
         true,
         {{"xdg-open", "doc"}}},
        {"HTML with no viewer: the desktop's browser",
         html,
         {msword, {{"text/html", "firefox.desktop"}}, {{"xdg-open", kStarted}}},
         true,
         {{"xdg-open", "link"}}},
        {"HTML read as HTML never goes to a browser under its own name",
         html,
         {"text/html", {{"text/html", "firefox.desktop"}}, {{"xdg-open", kStarted}}},
         true,
         {{"xdg-open", "link"}}},
        {"HTML with no viewer: the first browser there that starts",
         html,
         {msword,
          {},
          {{"sensible-browser", kFailed}, {"firefox", kStarted}, {"chromium", kStarted}}},
         true,
         {{"x-www-browser", "url"}, {"sensible-browser", "url"}, {"firefox", "url"}}},
    };
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString();
    const std::string links = base + "/links";
    const std::string doc = base + "/manual.doc";
    const std::string link = links + "/manual.html";
    const std::string url =
        QUrl::fromLocalFile(QString::fromStdString(link)).toString().toStdString();
    for (const Case& c : cases) {
        // A new scope for each case starts the list of launches afresh; the directory and its
        // links are shared by all cases.
        DocumentOpener::TestScope scope;
        QFile file(QString::fromStdString(doc));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.contents.data(), static_cast<qint64>(c.contents.size()));
        // Closing flushes the contents to disk before the opener reads them to see whether they
        // are HTML.
        file.close();
        DocumentOpener::SetDesktop(c.desktop.Make(links));

        EXPECT_EQ(DocumentOpener::Open("manual.doc", base),
                  c.opened ? OpenOutcome::Opened : OpenOutcome::NoViewer)
            << c.what;
        std::vector<std::pair<std::string, std::string>> launched;
        for (const DesktopCommand& command : DocumentOpener::Launched()) {
            ASSERT_EQ(command.arguments.size(), 1u) << c.what;
            const std::string& a = command.arguments[0];
            // Paths in the temporary directory change from run to run, so they are mapped to the
            // table's short names. An argument that matches none is kept as it is and shows up in
            // the failure message.
            launched.emplace_back(command.program, a == doc    ? "doc"
                                                   : a == link ? "link"
                                                   : a == url  ? "url"
                                                               : a);
        }
        EXPECT_EQ(launched, c.launched) << c.what;
        // The empty check must come first, since back() on an empty vector is undefined. A launch
        // by link or URL is only useful if that name leads to the same bytes as the document.
        if (!launched.empty() && launched.back().second != "doc") {
            QFile shown(QString::fromStdString(link));
            ASSERT_TRUE(shown.open(QIODevice::ReadOnly)) << c.what;
            EXPECT_EQ(shown.readAll().toStdString(), html) << "the .html name reads the document";
        }
    }
    // A missing document launches nothing, whatever the desktop.
    DocumentOpener::TestScope scope;
    // Viewer and opener are both present here, so the missing file is the only thing that can
    // prevent a launch.
    DocumentOpener::SetDesktop(
        FakeDesktop{msword, {{msword, "w.desktop"}}, {{"xdg-open", kStarted}}}.Make(links));
    EXPECT_EQ(DocumentOpener::Open("tavrin20.doc", base), OpenOutcome::Missing);
    EXPECT_TRUE(DocumentOpener::Launched().empty());
}

TEST(DesktopProcess, TellsAStartFromAFailureAndReadsQueries) {
    using namespace std::chrono_literals;
    struct LaunchCase {
        DesktopCommand command;
        LaunchOutcome outcome;
    };
    // An exit within the wait is judged by its status: 0 counts as started, while a nonzero code
    // or death by a signal counts as failed. The third shell sends the signal to itself.
    const LaunchCase launches[] = {
        {{"sh", {"-c", "exit 0"}}, LaunchOutcome::Started},
        {{"sh", {"-c", "exit 4"}}, LaunchOutcome::Failed},
        {{"sh", {"-c", "kill -TERM $$"}}, LaunchOutcome::Failed},
        {{"tavrin-no-such-program", {}}, LaunchOutcome::NotStarted},
        {{"sleep", {"1"}}, LaunchOutcome::Started},  // still running after the wait
    };
    // The wait of 300 ms is shorter than the one-second sleep, so that program is still alive when
    // the outcome is decided.
    for (const LaunchCase& c : launches)
        EXPECT_EQ(LaunchDesktopProgram(c.command, 300ms), c.outcome) << c.command.arguments.size();

    // The output comes back unchanged, including its final line end.
    EXPECT_EQ(RunDesktopQuery({"sh", {"-c", "echo 'text/html; charset=utf-8'"}}, 2s),
              "text/html; charset=utf-8\n");
    // Output is discarded when the program exits with an error, even though "x" was printed.
    EXPECT_EQ(RunDesktopQuery({"sh", {"-c", "echo x; exit 1"}}, 2s), std::nullopt);
    EXPECT_EQ(RunDesktopQuery({"tavrin-no-such-program", {}}, 2s), std::nullopt);
    // The sleep outlasts the 100 ms limit, and a timed-out query gives no answer.
    EXPECT_EQ(RunDesktopQuery({"sleep", {"5"}}, 100ms), std::nullopt);
}

}  // namespace
}  // namespace tavrin
