#include "platform/DocumentOpener.h"

#include <deque>

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "platform/QtText.h"

namespace tavrin {
namespace {

struct TestState {
    bool on = false;
    std::deque<bool> results;
    std::vector<std::string> asked;
};

TestState& State() {
    static TestState state;
    return state;
}

}  // namespace

std::string DocumentOpener::Resolve(std::string_view fileName, std::string_view directory) {
    QDir base(directory.empty() ? QDir::currentPath() : PathToQString(directory));
    return PathFromQString(QDir::cleanPath(base.absoluteFilePath(PathToQString(fileName))));
}

bool DocumentOpener::Open(std::string_view fileName, std::string_view directory) {
    std::string path = Resolve(fileName, directory);
    QFileInfo info(PathToQString(path));
    TestState& state = State();
    if (state.on) {
        state.asked.push_back(path);
        if (!state.results.empty()) {
            bool result = state.results.front();
            state.results.pop_front();
            return result;
        }
        return info.isFile();
    }
    // The desktop launches its viewer without reporting whether the file was
    // there, so a missing file is caught here.
    if (!info.isFile()) {
        return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

void DocumentOpener::SetTestMode(bool on) {
    TestState& state = State();
    state.on = on;
    state.results.clear();
    state.asked.clear();
}

bool DocumentOpener::InTestMode() {
    return State().on;
}

void DocumentOpener::SetNextResult(bool opened) {
    State().on = true;
    State().results.push_back(opened);
}

const std::vector<std::string>& DocumentOpener::Asked() {
    return State().asked;
}

void DocumentOpener::ClearAsked() {
    State().asked.clear();
}

}  // namespace tavrin
