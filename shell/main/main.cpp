// Tallyvane's desktop program: `tavrin [DATA-DIRECTORY]`, `tavrin --server
// URL` (or `tavrin --version`). It works in one data directory (see platform/DataLocation.h
// for which) and keeps its data files there.
#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstring>
#include <optional>
#include <system_error>

#include "platform/DataLocation.h"
#include "platform/MessageBox.h"
#include "shell/TavrinApp.h"

int main(int argc, char** argv) {
    // Answered before Qt starts, so that it needs no display and opens no window.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("tavrin %s\n", TAVRIN_VERSION);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    QApplication qapp(argc, argv);
    const QStringList arguments = QApplication::arguments();
    // `tavrin --server URL`: the inventory kept in a PostgreSQL database.
    if (arguments.size() == 3 && arguments[1] == QStringLiteral("--server")) {
        tavrin::FrameOptions options;
        options.serverTarget = arguments[2].toStdString();
        tavrin::CTavrinApp app(options);
        if (!app.InitInstance()) {
            return 1;
        }
        return app.Run();
    }
    if (arguments.size() > 2 || (arguments.size() == 2 && arguments[1].startsWith('-'))) {
        std::fprintf(stderr, "usage: tavrin [DATA-DIRECTORY]\n       tavrin --server URL\n");
        return 2;
    }
    std::optional<std::filesystem::path> named;
    if (arguments.size() == 2) {
        named = QDir::fromNativeSeparators(arguments[1]).toStdString();
    }
    const std::filesystem::path directory =
        tavrin::ChooseDataDirectory(tavrin::ProcessDataLocationInputs(named));
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    // The program keeps its files in the working directory.
    if (!QDir::setCurrent(QString::fromStdString(directory.string()))) {
        tavrin::MessageBox::Show(nullptr,
                                 "The data directory " + directory.string() + " cannot be used" +
                                     (ec ? ": " + ec.message() : "") + ".",
                                 "Tallyvane", tavrin::MsgStyle::Ok | tavrin::MsgStyle::IconStop);
        return 1;
    }
    tavrin::CTavrinApp app;
    if (!app.InitInstance()) {
        return 1;
    }
    return app.Run();
}
