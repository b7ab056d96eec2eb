/*
 * Turns a list into a file, and for printing sends that file on to the printer. PrintList and
 * ExportList each build a short-lived CListPrint, give it title and list, and call Print, which
 * checks the target, has WriteListFile write the text and, when printing, hands the result to
 * CFilePrint. ExportListCsv does without the class and streams records into a ListOutput. Both
 * kinds of file go through WriteFileReplacing, whose nonzero result is shown to the user as an
 * error message.
 */
#include "reports/ListPrint.h"

#include <algorithm>
#include <system_error>

#include "data/Clock.h"
#include "data/DataFiles.h"
#include "data/FileIO.h"
#include "data/FileToCommit.h"
#include "data/SinkStream.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/QtText.h"
#include "reports/FilePrint.h"
#include "reports/text/ListOutput.h"

namespace tavrin {

CListPrint::CListPrint(ListPrintSettings settings, std::filesystem::path dataDirectory,
                       QWidget* parent)
    : settings_(std::move(settings)), dataDirectory_(std::move(dataDirectory)), parent_(parent) {}

// Only the address is kept, so `list` must outlive the WriteListFile or Print call that reads it.
void CListPrint::SetList(const IListSource& list, int columnCount) {
    list_ = &list;
    columnCount_ = columnCount;
}

bool CListPrint::WriteListFile(const std::filesystem::path& path, int* error) const {
    std::vector<std::string> captions;
    std::vector<int> widths;
    if (list_) {
        // Asking for 5 columns of a list that has 3 gives 3, and a negative count gives none.
        const int columns = std::clamp(columnCount_, 0, list_->ColumnCount());
        for (int i = 0; i < columns; ++i) {
            captions.push_back(list_->ColumnCaption(i));
            widths.push_back(list_->ColumnWidth(i));
        }
    }
    // Through a temporary: a failed write leaves an earlier file as it was.
    const int failure = WriteFileReplacing(path, [&](FileSink& file) {
        const ByteSink sink = [&file](std::string_view piece) { return file.Write(piece); };
        SinkStream out(sink);
        ListTextWriter writer(out, captions, widths, settings_, title_, Clock::Now());
        // Written before the rows and whether or not there are any, so an empty list still makes a
        // file with a header.
        writer.WritePageHeader();
        const int rows = list_ ? list_->RowCount() : 0;
        // Testing `out` ends the loop once a write has failed, rather than running through the
        // remaining rows.
        for (int row = 0; row < rows && out; ++row)
            writer.WriteRow(list_->RowCells(row));
        // Text may still be buffered, so the last failure can show up only at this flush.
        return out.flush().good();
    });
    // Set on success too, to 0; callers that need no reason pass null.
    if (error != nullptr)
        *error = failure;
    return failure == 0;
}

bool CListPrint::Print(int toFile, const std::string& fileName) {
    // `fileName` counts only for an export; printing uses a fixed working file in the data
    // directory.
    const std::filesystem::path path =
        toFile ? std::filesystem::path(fileName) : dataDirectory_ / kPrintFileName;
    const char* title = toFile ? "Export List" : "Print";
    // Has to come before WriteListFile, which would replace the data file with the list.
    if (toFile && IsDataFile(dataDirectory_, path)) {
        MessageBox::Show(parent_,
                         "The file " + fileName +
                             " is one of the data files and cannot hold the list. Choose another "
                             "file.",
                         title, MsgStyle::Ok | MsgStyle::IconExclamation);
        return false;
    }
    // The working file is the program's own: a link in its place is not
    // followed out of the data directory.
    std::error_code ec;
    // is_symlink looks at the link itself, so a dangling one is found too, and remove deletes the
    // link, not its target.
    if (!toFile && std::filesystem::is_symlink(path, ec))
        std::filesystem::remove(path, ec);
    int error = 0;
    if (!WriteListFile(path, &error)) {
        // Printing on would print whatever an earlier list left in the file.
        MessageBox::ShowText(parent_,
                             QStringLiteral("Cannot write the file %1: %2.")
                                 .arg(PathToQString(path.string()),
                                      ToQString(std::generic_category().message(error))),
                             title, MsgStyle::Ok | MsgStyle::IconExclamation);
        return false;
    }
    if (toFile)
        return true;
    CFilePrint printer(parent_);
    printer.SetDocName(kDocName);
    // The text was laid out from the same settings_, so the page length given here must match it.
    printer.SetFile(path, settings_.linesPerPage);
    printer.SetLeftMargin(kLeftMargin);
    printer.SetCharsPerLine(settings_.charsPerLine);
    // False also comes back when no printer was chosen, so it does not by itself mean an error.
    return printer.PrintFile(true);
}

bool PrintList(QWidget* parent, const IListSource& list, const std::string& title,
               const ListPrintSettings& settings, const std::filesystem::path& dataDirectory) {
    CListPrint print(settings, dataDirectory, parent);
    print.SetTitle(title);
    print.SetList(list, list.ColumnCount());
    // The 0 selects printing, which leaves the empty file name unused.
    return print.Print(0, std::string());
}

bool ExportList(QWidget* parent, const IListSource& list, const std::string& title,
                const ListPrintSettings& settings, const std::filesystem::path& dataDirectory) {
    FileDialogRequest request;
    request.save = true;
    request.defaultExtension = "txt";
    request.fileName = "*.txt";
    request.flags = FileFlag::HideReadOnly | FileFlag::OverwritePrompt;
    const std::optional<std::string> path = FileDialog::GetSaveFileName(parent, request);
    // No path means nothing was chosen: the function ends without a message, and the caller sees
    // the same false as for a failed export.
    if (!path)
        return false;
    CListPrint print(settings, dataDirectory, parent);
    print.SetTitle(title);
    print.SetList(list, list.ColumnCount());
    return print.Print(1, *path);
}

// `rows` is the caller's producer: it gets a sink and passes it one record at a time. The sink
// returns false once the output has failed, which is the producer's cue to stop.
bool ExportListCsv(QWidget* parent, ListKind kind,
                   const std::function<void(const ListRecordSink&)>& rows,
                   const std::filesystem::path& dataDirectory) {
    constexpr char kTitle[] = "Export as CSV";
    FileDialogRequest request;
    request.save = true;
    request.title = kTitle;
    request.defaultExtension = "csv";
    request.fileName = "*.csv";
    request.filter = "CSV Files (*.csv)|*.csv|All Files (*.*)|*.*||";
    request.flags = FileFlag::HideReadOnly | FileFlag::OverwritePrompt;
    const std::optional<std::string> path = FileDialog::GetSaveFileName(parent, request);
    if (!path)
        return false;
    if (IsDataFile(dataDirectory, *path)) {
        MessageBox::Show(parent,
                         "The file " + *path +
                             " is one of the data files and cannot hold the list. Choose another "
                             "file.",
                         kTitle, MsgStyle::Ok | MsgStyle::IconExclamation);
        return false;
    }
    // Through a temporary: a failed write leaves an earlier file as it was.
    const int failure = WriteFileReplacing(*path, [&](FileSink& file) {
        const ByteSink sink = [&file](std::string_view piece) { return file.Write(piece); };
        SinkStream out(sink);
        const std::unique_ptr<ListOutput> csv =
            MakeListOutput(ListFormat::kCsv, kind, out, /*startsFile=*/true);
        csv->Begin();
        rows([&](const ListRecord& record) {
            csv->Row(record);
            return out.good();
        });
        // Runs even when the rows stopped early. That does not hide the failure, since a stream's
        // error state stays set and the flush below still reports it. End must precede the flush
        // so that whatever it writes is included.
        csv->End();
        return out.flush().good();
    });
    // The result is read as an errno value, which generic_category turns into words: ENOSPC, for
    // one, becomes the text for a full disk.
    if (failure != 0) {
        MessageBox::ShowText(
            parent,
            QStringLiteral("Cannot write the file %1: %2.")
                .arg(PathToQString(*path), ToQString(std::generic_category().message(failure))),
            kTitle, MsgStyle::Ok | MsgStyle::IconExclamation);
        return false;
    }
    return true;
}

}  // namespace tavrin
