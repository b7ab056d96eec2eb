#include "platform/DocumentOpener.h"

#include <deque>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QUrl>

#include "platform/QtText.h"

namespace tavrin {
namespace {

// xdg-mime reads a few files; a desktop that takes longer is not answering.
constexpr std::chrono::milliseconds kQueryLimit{3000};
// Long enough for the opener to find no viewer or for a viewer to fail at
// start; a viewer still running then has started.
constexpr std::chrono::milliseconds kLaunchWait{1500};

constexpr char kHtmlType[] = "text/html";

struct TestState {
    bool on = false;
    std::deque<bool> results;
    std::optional<DocumentOpener::Desktop> desktop;
    std::vector<std::string> asked;
    std::vector<DesktopCommand> launched;
};

TestState& State() {
    static TestState state;
    return state;
}

// The first word of a program's answer ("text/html; charset=..." gives
// "text/html"); empty for an empty answer.
std::string FirstWord(const std::string& answer) {
    const QString text = QString::fromUtf8(answer).trimmed();
    return text.section(QLatin1Char(';'), 0, 0).section(QLatin1Char(' '), 0, 0).toStdString();
}

bool IsHtml(const QString& path) {
    return QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchContent).inherits(kHtmlType);
}

// A name for the document that ends in ".html", in `directory`, always
// pointing at the document as it is now.
std::optional<QString> HtmlName(const QFileInfo& document, const QString& directory) {
    if (directory.isEmpty() || !QDir().mkpath(directory)) {
        return std::nullopt;
    }
    const QString name = QDir(directory).filePath(document.completeBaseName() + ".html");
    const QFileInfo existing(name);
    if ((existing.exists() || existing.isSymLink()) && !QFile::remove(name)) {
        return std::nullopt;
    }
    if (!QFile::link(document.absoluteFilePath(), name)) {
        return std::nullopt;
    }
    return name;
}

bool OpenOnDesktop(const QFileInfo& document, const DocumentOpener::Desktop& desktop) {
    const std::string path = PathFromQString(document.absoluteFilePath());
    auto query = [&](std::string type) -> std::optional<std::string> {
        std::optional<std::string> viewer =
            desktop.query({"xdg-mime", {"query", "default", std::move(type)}});
        if (viewer) {
            *viewer = FirstWord(*viewer);
        }
        return viewer;
    };

    // The type as the desktop reads it, and whether it names a viewer for
    // that type. A desktop that cannot say is asked to open the file anyway.
    std::string type;
    if (std::optional<std::string> answer =
            desktop.query({"xdg-mime", {"query", "filetype", path}}))
        type = FirstWord(*answer);
    std::optional<std::string> viewer;
    if (!type.empty()) {
        viewer = query(type);
    }
    const bool html = IsHtml(document.absoluteFilePath());
    // A browser handed an HTML document under another name offers to save
    // it, so one the desktop reads as HTML goes the browser's way below.
    const bool viewerTakesIt = (!viewer || !viewer->empty()) && !(html && type == kHtmlType);
    if (viewerTakesIt && desktop.launch({"xdg-open", {path}}) == LaunchOutcome::Started) {
        return true;
    }
    if (!html) {
        return false;
    }

    const std::optional<QString> name = HtmlName(document, PathToQString(desktop.linkDirectory));
    if (!name) {
        return false;
    }
    // The desktop's own browser first, when it names one.
    std::optional<std::string> browser = query(kHtmlType);
    if (browser && !browser->empty() &&
        desktop.launch({"xdg-open", {PathFromQString(*name)}}) == LaunchOutcome::Started) {
        return true;
    }
    const std::string url = QUrl::fromLocalFile(*name).toString(QUrl::FullyEncoded).toStdString();
    for (const std::string& program : DocumentOpener::Browsers()) {
        if (desktop.launch({program, {url}}) == LaunchOutcome::Started) {
            return true;
        }
    }
    return false;
}

DocumentOpener::Desktop RealDesktop() {
    DocumentOpener::Desktop desktop;
    desktop.query = [](const DesktopCommand& c) { return RunDesktopQuery(c, kQueryLimit); };
    desktop.launch = [](const DesktopCommand& c) { return LaunchDesktopProgram(c, kLaunchWait); };
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (!cache.isEmpty()) {
        desktop.linkDirectory = PathFromQString(QDir(cache).filePath(QStringLiteral("help")));
    }
    return desktop;
}

// The busy cursor while the desktop is asked and watched.
class BusyCursor {
public:
    BusyCursor() : shown_(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        if (shown_) {
            QApplication::setOverrideCursor(Qt::BusyCursor);
        }
    }
    ~BusyCursor() {
        if (shown_) {
            QApplication::restoreOverrideCursor();
        }
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool shown_;
};

}  // namespace

std::string DocumentOpener::Resolve(std::string_view fileName, std::string_view directory) {
    QDir base(directory.empty() ? QDir::currentPath() : PathToQString(directory));
    return PathFromQString(QDir::cleanPath(base.absoluteFilePath(PathToQString(fileName))));
}

const std::vector<std::string>& DocumentOpener::Browsers() {
    static const std::vector<std::string> browsers = {
        "x-www-browser",    "sensible-browser", "firefox",          "firefox-esr", "chromium",
        "chromium-browser", "google-chrome",    "epiphany-browser", "konqueror",   "falkon",
    };
    return browsers;
}

OpenOutcome DocumentOpener::Open(std::string_view fileName, std::string_view directory) {
    std::string path = Resolve(fileName, directory);
    QFileInfo info(PathToQString(path));
    // The desktop launches its viewer without saying whether the file was
    // there, so a missing file is caught here.
    const bool there = info.isFile();
    auto outcome = [there](bool opened) {
        return opened ? OpenOutcome::Opened : there ? OpenOutcome::NoViewer : OpenOutcome::Missing;
    };
    TestState& state = State();
    if (state.on) {
        state.asked.push_back(path);
        if (!state.results.empty()) {
            bool result = state.results.front();
            state.results.pop_front();
            return outcome(result);
        }
        if (!state.desktop) {
            return outcome(there);
        }
        Desktop recorded = *state.desktop;
        recorded.launch = [&state](const DesktopCommand& c) {
            state.launched.push_back(c);
            return state.desktop->launch(c);
        };
        return outcome(there && OpenOnDesktop(info, recorded));
    }
    if (!there) {
        return OpenOutcome::Missing;
    }
    BusyCursor busy;
    return outcome(OpenOnDesktop(info, RealDesktop()));
}

void DocumentOpener::SetTestMode(bool on) {
    TestState& state = State();
    state.on = on;
    state.results.clear();
    state.desktop.reset();
    state.asked.clear();
    state.launched.clear();
}

bool DocumentOpener::InTestMode() {
    return State().on;
}

void DocumentOpener::SetNextResult(bool opened) {
    State().on = true;
    State().results.push_back(opened);
}

void DocumentOpener::SetDesktop(Desktop desktop) {
    State().on = true;
    State().desktop = std::move(desktop);
}

const std::vector<std::string>& DocumentOpener::Asked() {
    return State().asked;
}

const std::vector<DesktopCommand>& DocumentOpener::Launched() {
    return State().launched;
}

void DocumentOpener::ClearAsked() {
    State().asked.clear();
    State().launched.clear();
}

}  // namespace tavrin
