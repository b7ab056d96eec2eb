#include "platform/FileDialog.h"

#include <deque>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include "platform/MessageBox.h"
#include "platform/QtText.h"

namespace tavrin {
namespace {

struct TestState {
    bool on = false;
    std::deque<std::optional<std::string>> answers;  // nullopt: cancel
    std::vector<FileDialogRequest> asked;
};

TestState& State() {
    static TestState state;
    return state;
}

QString StartDirectory(const FileDialogRequest& request) {
    return request.directory.empty() ? QDir::currentPath() : PathToQString(request.directory);
}

// One showing of the dialog: the path chosen, or nothing on cancel.
std::optional<QString> AskOnce(QWidget* parent, const FileDialogRequest& request,
                               const QString& initialName) {
    TestState& state = State();
    if (state.on) {
        FileDialogRequest asked = request;
        asked.fileName = PathFromQString(initialName);
        state.asked.push_back(std::move(asked));
        if (state.answers.empty() || !state.answers.front()) {
            if (!state.answers.empty()) {
                state.answers.pop_front();
            }
            return std::nullopt;
        }
        QString path = PathToQString(*state.answers.front());
        state.answers.pop_front();
        return QDir(StartDirectory(request)).absoluteFilePath(path);
    }

    QFileDialog dialog(parent, ToQString(FileDialog::Title(request)), StartDirectory(request));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(!request.save && (request.flags & FileFlag::FileMustExist)
                           ? QFileDialog::ExistingFile
                           : QFileDialog::AnyFile);
    // The overwrite question is asked through MessageBox, after the default
    // extension is added, so it names the file that will really be written.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // A wildcard name ("*.txt") narrows the listing, as in the Windows
    // dialog, rather than being offered as the name to save under.
    const bool wildcard = FileDialog::IsWildcardName(initialName);
    QStringList filters;
    if (wildcard) {
        filters << initialName;
    }
    const QString filter = FileDialog::ConvertFilter(request.filter);
    if (!filter.isEmpty()) {
        filters << filter.split(QStringLiteral(";;"));
    }
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
    }
    QString suffix = ToQString(request.defaultExtension);
    if (suffix.startsWith(QLatin1Char('.'))) {
        suffix.remove(0, 1);
    }
    dialog.setDefaultSuffix(suffix);
    if (!initialName.isEmpty() && !wildcard) {
        dialog.selectFile(initialName);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().front();
}

}  // namespace

QString FileDialog::ConvertFilter(std::string_view filter) {
    QStringList parts = ToQString(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        if (description.isEmpty()) {
            break;  // "||" ends the list
        }
        // The description's own "(*.x)" may not match the patterns; Qt would
        // take it for the patterns, so the real ones replace it.
        if (description.endsWith(QLatin1Char(')'))) {
            qsizetype open = description.lastIndexOf(QLatin1Char('('));
            if (open > 0) {
                description = description.left(open).trimmed();
            }
        }
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            QString pattern = p.trimmed();
            patterns << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
        }
        if (patterns.isEmpty()) {
            patterns << QStringLiteral("*");
        }
        filters << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                       QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

std::string FileDialog::Title(const FileDialogRequest& request) {
    if (!request.title.empty()) {
        return request.title;
    }
    return request.save ? "Save As" : "Open";
}

bool FileDialog::IsWildcardName(const QString& name) {
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

std::string FileDialog::ApplyDefaultExtension(std::string_view path, std::string_view extension) {
    if (!extension.empty() && extension.front() == '.') {
        extension.remove_prefix(1);
    }
    std::string result(path);
    std::size_t slash = result.find_last_of('/');
    std::string_view name =
        std::string_view(result).substr(slash == std::string::npos ? 0 : slash + 1);
    if (extension.empty() || name.empty() || name.find('.') != std::string_view::npos) {
        return result;
    }
    result += '.';
    result += extension;
    return result;
}

std::optional<std::string> FileDialog::Run(QWidget* parent, const FileDialogRequest& request) {
    QString initialName = PathToQString(request.fileName);
    for (;;) {
        std::optional<QString> chosen = AskOnce(parent, request, initialName);
        if (!chosen) {
            return std::nullopt;
        }
        std::string path =
            ApplyDefaultExtension(PathFromQString(*chosen), request.defaultExtension);
        QFileInfo info(PathToQString(path));
        if (request.save && (request.flags & FileFlag::OverwritePrompt) && info.exists()) {
            // The path as the file system spells it, whatever characters it holds.
            const QString question = QDir::toNativeSeparators(info.filePath()) +
                                     QStringLiteral(" already exists.\nDo you want to replace it?");
            // Asked on behalf of the dialog, so under the dialog's own title.
            if (MessageBox::ShowText(parent, question, Title(request),
                                     MsgStyle::YesNo | MsgStyle::IconExclamation) !=
                MsgResult::Yes) {
                initialName = info.fileName();
                continue;  // back to the dialog, as the system dialog does
            }
        }
        return path;
    }
}

std::optional<std::string> FileDialog::GetOpenFileName(QWidget* parent,
                                                       const FileDialogRequest& request) {
    FileDialogRequest r = request;
    r.save = false;
    return Run(parent, r);
}

std::optional<std::string> FileDialog::GetSaveFileName(QWidget* parent,
                                                       const FileDialogRequest& request) {
    FileDialogRequest r = request;
    r.save = true;
    return Run(parent, r);
}

void FileDialog::SetTestMode(bool on) {
    TestState& state = State();
    state.on = on;
    state.answers.clear();
    state.asked.clear();
}

bool FileDialog::InTestMode() {
    return State().on;
}

void FileDialog::SetNextPath(std::string path) {
    State().on = true;
    State().answers.push_back(std::move(path));
}

void FileDialog::SetNextCancel() {
    State().on = true;
    State().answers.push_back(std::nullopt);
}

std::size_t FileDialog::PendingAnswers() {
    return State().answers.size();
}

const std::vector<FileDialogRequest>& FileDialog::Asked() {
    return State().asked;
}

void FileDialog::ClearAsked() {
    State().asked.clear();
}

}  // namespace tavrin
