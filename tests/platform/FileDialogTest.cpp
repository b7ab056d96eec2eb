/*
 * Checks the file dialog wrapper, from its helpers for filters and default extensions up to
 * complete save and open calls. Tests on the FileDialogScript fixture queue paths and cancels
 * beforehand, let the call consume them in order, then inspect the recorded requests and overwrite
 * prompts. Those prompts come from MessageBox, whose answers are scripted the same way. The last
 * test opens a real QFileDialog and types into it.
 */
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "support/NextDialog.h"

namespace tavrin {
namespace {

TEST(FileDialogFilter, ConvertsToQtFilters) {
    struct Case {
        const char* mfc;
        const char* qt;
    };
    // The input alternates descriptions and patterns, separated by bars. Semicolons between
    // patterns become spaces, and *.* becomes * because Qt would otherwise leave out names without
    // a dot. The closing double bar may be cut to one, and an empty filter stays empty.
    const Case cases[] = {
        {"Inventory Backup Files (*.inv)|*.inv|All Files (*.*)|*.*||",
         "Inventory Backup Files (*.inv);;All Files (*)"},
        {"Text Files (*.txt)|*.txt||", "Text Files (*.txt)"},
        // The patterns, not the description's own parentheses, decide.
        {"Lists (*.lst)|*.txt;*.prn||", "Lists (*.txt *.prn)"},
        {"Backups|*.inv|", "Backups (*.inv)"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileDialog::ConvertFilter(c.mfc).toStdString(), c.qt) << c.mfc;
    }
}

TEST(FileDialogExtension, IsAddedOnlyToANameWithout) {
    struct Case {
        const char* path;
        const char* ext;
        const char* result;
    };
    // Just the last path component is searched for an extension, so the dot in v1.2 doesn't count.
    // The default may be given with or without its dot, an existing extension such as .old is
    // kept, and an empty default adds nothing.
    const Case cases[] = {
        {"/tmp/backup", "inv", "/tmp/backup.inv"},
        {"/tmp/backup", ".inv", "/tmp/backup.inv"},
        {"/tmp/backup.old", "inv", "/tmp/backup.old"},
        {"/tmp/v1.2/backup", "inv", "/tmp/v1.2/backup.inv"},
        {"/tmp/backup", "", "/tmp/backup"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileDialog::ApplyDefaultExtension(c.path, c.ext), c.result) << c.path;
    }
}

// Holds a temporary directory and a test scope for each of the two dialog classes, so every test
// has its own while it runs.
class FileDialogScript : public ::testing::Test {
protected:
    // Asks for the overwrite prompt; tests that need something else change their own copy. The
    // save field is left alone, since the call that is made decides it.
    FileDialogRequest SaveRequest() const {
        FileDialogRequest r;
        r.title = "Backup Inventory";
        r.defaultExtension = "inv";
        r.fileName = "backup.inv";
        r.filter = "Inventory Backup Files (*.inv)|*.inv|All Files (*.*)|*.*||";
        r.flags = FileFlag::HideReadOnly | FileFlag::OverwritePrompt;
        r.directory = dir_.path().toStdString();
        return r;
    }
    std::string InDir(const char* name) const { return dir_.filePath(name).toStdString(); }

    QTemporaryDir dir_;
    MessageBox::TestScope messages_;
    FileDialog::TestScope dialogs_;
};

TEST_F(FileDialogScript, RecordsTheRequestAndGivesTheScriptedPathWithItsExtension) {
    FileDialog::SetNextPath("nightly");  // relative: taken in the request's directory
    std::optional<std::string> path = FileDialog::GetSaveFileName(nullptr, SaveRequest());
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, InDir("nightly.inv"));
    ASSERT_EQ(FileDialog::Asked().size(), 1u);
    const FileDialogRequest& asked = FileDialog::Asked()[0];
    // Set by GetSaveFileName itself; the request didn't say so.
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(asked.title, "Backup Inventory");
    EXPECT_EQ(asked.fileName, "backup.inv");
    EXPECT_EQ(asked.defaultExtension, "inv");
    EXPECT_EQ(asked.flags, FileFlag::HideReadOnly | FileFlag::OverwritePrompt);
    EXPECT_TRUE(MessageBox::Shown().empty());  // nothing there to overwrite
}

TEST_F(FileDialogScript, CancelAndAnEmptyScriptGiveNothing) {
    // One cancel is queued for two calls. The second finds the script empty and also returns
    // nothing, yet both requests are recorded.
    FileDialog::SetNextCancel();
    EXPECT_FALSE(FileDialog::GetOpenFileName(nullptr, SaveRequest()));
    EXPECT_FALSE(FileDialog::GetOpenFileName(nullptr, SaveRequest()));
    EXPECT_EQ(FileDialog::Asked().size(), 2u);
    // The same request passed to the open call is recorded as not a save.
    EXPECT_FALSE(FileDialog::Asked()[0].save);
}

TEST_F(FileDialogScript, OverwritePromptAsksAndNoGoesBackToTheDialog) {
    // An empty file is enough to trigger the prompt; opening it for writing creates it.
    QFile existing(QString::fromStdString(InDir("backup.inv")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();

    // The extension is added before the existence check, otherwise the clash with backup.inv would
    // be missed. Answering No brings the dialog back, which takes the second path; other.inv is
    // free, so it is returned without another prompt.
    FileDialog::SetNextPath(InDir("backup"));  // becomes backup.inv, which exists
    FileDialog::SetNextPath(InDir("other.inv"));
    MessageBox::SetNextAnswer(MsgResult::No);
    std::optional<std::string> path = FileDialog::GetSaveFileName(nullptr, SaveRequest());
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, InDir("other.inv"));

    // Fatal, because the element is read next.
    ASSERT_EQ(MessageBox::Shown().size(), 1u);
    const ShownMessage& m = MessageBox::Shown()[0];
    EXPECT_EQ(m.text, InDir("backup.inv") + " already exists.\nDo you want to replace it?");
    EXPECT_EQ(m.title, "Backup Inventory");
    EXPECT_EQ(m.style, MsgStyle::YesNo | MsgStyle::IconExclamation);
    // Two dialogs for one call: the original and the one reopened after No.
    ASSERT_EQ(FileDialog::Asked().size(), 2u);
    EXPECT_EQ(FileDialog::Asked()[1].fileName, "backup.inv");  // reopened on the same name

    // Yes takes the existing file; without the flag nobody is asked.
    FileDialog::SetNextPath(InDir("backup.inv"));
    MessageBox::SetNextAnswer(MsgResult::Yes);
    EXPECT_EQ(FileDialog::GetSaveFileName(nullptr, SaveRequest()), InDir("backup.inv"));
    FileDialogRequest quiet = SaveRequest();
    quiet.flags = FileFlag::HideReadOnly;
    FileDialog::SetNextPath(InDir("backup.inv"));
    EXPECT_EQ(FileDialog::GetSaveFileName(nullptr, quiet), InDir("backup.inv"));
    // One prompt from the No case and one from the Yes case; the quiet request added none.
    EXPECT_EQ(MessageBox::Shown().size(), 2u);

    // An untitled save dialog is "Save As", and so is its prompt.
    FileDialogRequest untitled = SaveRequest();
    untitled.title.clear();
    FileDialog::SetNextPath(InDir("backup.inv"));
    MessageBox::SetNextAnswer(MsgResult::Yes);
    EXPECT_EQ(FileDialog::GetSaveFileName(nullptr, untitled), InDir("backup.inv"));
    ASSERT_EQ(MessageBox::Shown().size(), 3u);
    EXPECT_EQ(MessageBox::Shown()[2].title, "Save As");
}

TEST_F(FileDialogScript, OverwritePromptNamesAPathOfAnyCharacters) {
    // Characters from outside Latin-1 show whether the name survives the trip through the prompt.
    const QString name = QStringLiteral("北京 €.inv");
    QFile existing(dir_.filePath(name));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    // The script takes a path in the file system's encoding, as encodeName produces.
    FileDialog::SetNextPath(QFile::encodeName(dir_.filePath(name)).toStdString());
    MessageBox::SetNextAnswer(MsgResult::Yes);
    ASSERT_TRUE(FileDialog::GetSaveFileName(nullptr, SaveRequest()));
    ASSERT_EQ(MessageBox::Shown().size(), 1u);
    // Read from textUtf8 because fromStdString decodes UTF-8.
    EXPECT_EQ(QString::fromStdString(MessageBox::Shown()[0].textUtf8),
              dir_.filePath(name) + " already exists.\nDo you want to replace it?");
}

}  // namespace
}  // namespace tavrin

namespace tavrin {
namespace {

// A wildcard initial name narrows the listing and leaves the name box empty,
// so saving never offers a file literally named "*.txt"; a typed name then
// gets the default extension.
TEST(FileDialogReal, WildcardNameIsAFilterNotAName) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FileDialogRequest request;
    request.defaultExtension = "txt";
    request.fileName = "*.txt";
    request.flags = FileFlag::HideReadOnly | FileFlag::OverwritePrompt;
    request.directory = dir.path().toStdString();

    QStringList filters;
    // A marker that can't be mistaken for the expected empty text, so the check below also proves
    // that the box was read.
    QString nameBox = "unread";
    // Must be in place before GetSaveFileName, which doesn't return until the dialog closes. An
    // ASSERT that fails in here leaves just the lambda, not the test.
    test::OnNextDialog choose([&](QDialog& d) {
        auto* dialog = qobject_cast<QFileDialog*>(&d);
        ASSERT_NE(dialog, nullptr);
        filters = dialog->nameFilters();
        // The object name that Qt's own, non-native dialog gives its name box.
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        nameBox = edit->text();
        QTest::keyClicks(edit, QStringLiteral("report"));
        // Return accepts the dialog and lets the call below come back.
        QTest::keyClick(edit, Qt::Key_Return);
    });
    const std::optional<std::string> path = FileDialog::GetSaveFileName(nullptr, request);
    EXPECT_TRUE(choose.Ran());
    EXPECT_EQ(filters.join(";;").toStdString(), "*.txt");
    EXPECT_EQ(nameBox.toStdString(), "");
    ASSERT_TRUE(path.has_value());
    // The typed name had no extension, so the default txt was added.
    EXPECT_EQ(*path, dir.filePath(QStringLiteral("report.txt")).toStdString());
}

}  // namespace
}  // namespace tavrin
