/*
 * Checks which directory the program picks for its data and where it finds help documents, using
 * real files in temporary directories. The first test runs a table of inputs through
 * ChooseDataDirectory. The other two call HelpDocumentPath, once on a made-up install tree and
 * once on the real build output.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>

#include "platform/DataLocation.h"

namespace tavrin {
namespace {
namespace fs = std::filesystem;

TEST(DataLocationTest, ChoosesTheNamedTheUsedOrTheUsersDirectory) {
    QTemporaryDir tmp;
    const fs::path root = tmp.path().toStdString();
    const fs::path shop = root / "shop";
    const fs::path home = root / "home";
    fs::create_directories(shop);
    fs::create_directories(home);
    // An empty file is enough to mark shop as a directory in use.
    std::ofstream(shop / "Activity.DDG") << "";

    struct Case {
        const char* what;
        std::optional<fs::path> argument;
        fs::path workingDirectory;
        std::string xdg;
        fs::path expected;
    };
    // The rows fix the precedence. A named directory beats the data file in shop, giving
    // shop/books, and that data file beats a set XDG_DATA_HOME of /x. Otherwise an absolute
    // XDG_DATA_HOME is used, then home.
    const Case cases[] = {
        {"named, absolute", root / "elsewhere", home, "", root / "elsewhere"},
        {"named, relative to the working directory", fs::path("books"), shop, "", shop / "books"},
        {"the working directory holds a data file", std::nullopt, shop, "/x", shop},
        {"started from the menu", std::nullopt, home, "", home / ".local/share/Tallyvane"},
        {"XDG_DATA_HOME set", std::nullopt, home, (root / "xdg").string(), root / "xdg/Tallyvane"},
        {"a relative XDG_DATA_HOME is ignored", std::nullopt, home, "rel",
         home / ".local/share/Tallyvane"},
    };
    for (const Case& c : cases) {
        const DataLocationInputs inputs{c.argument, c.workingDirectory, c.xdg, home.string()};
        EXPECT_EQ(ChooseDataDirectory(inputs), c.expected) << c.what;
    }
}

TEST(DataLocationTest, HelpDocumentsComeFromTheDataDirectoryThenTheInstalledCopy) {
    QTemporaryDir tmp;
    const fs::path root = tmp.path().toStdString();
    const fs::path data = root / "data";
    const fs::path bin = root / "usr/bin";
    fs::create_directories(data);
    fs::create_directories(bin);
    fs::create_directories(root / "usr/share/tallyvane");
    std::ofstream(root / "usr/share/tallyvane/manual.doc") << "installed";

    // Must run before the local copy is written, or the fallback would not be reached. Path
    // equality compares spelling, so a result still containing "bin/.." would fail.
    EXPECT_EQ(HelpDocumentPath(data, bin, "manual.doc"), root / "usr/share/tallyvane/manual.doc");
    std::ofstream(data / "manual.doc") << "local";
    EXPECT_EQ(HelpDocumentPath(data, bin, "manual.doc"), data / "manual.doc");
    // Neither: the data directory's name, so the opener reports it missing.
    EXPECT_EQ(HelpDocumentPath(data, bin, "tavrin20.doc"), data / "tavrin20.doc");
}

// Started from the build tree with a fresh data directory, the program finds
// both help documents that the build made.
TEST(DataLocationTest, TheProgramInTheBuildTreeFindsTheHelpDocuments) {
    QTemporaryDir tmp;
    const fs::path fresh = tmp.path().toStdString();
    for (const char* name : {"tavrin20.doc", "manual.doc"}) {
        const fs::path found = HelpDocumentPath(fresh, TAVRIN_PROGRAM_DIR, name);
        // With no copy anywhere the answer would be fresh / name, so any other path means one was
        // found.
        EXPECT_NE(found, fresh / name) << name;
        std::ifstream in(found);
        // If the file can't be read the buffer stays all NULs and the search below fails cleanly.
        std::string start(64, '\0');
        in.read(start.data(), static_cast<std::streamsize>(start.size()));
        EXPECT_NE(start.find("<!DOCTYPE html>"), std::string::npos) << found;
    }
}

}  // namespace
}  // namespace tavrin
