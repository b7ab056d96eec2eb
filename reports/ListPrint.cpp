#include "reports/ListPrint.h"

#include <algorithm>
#include <fstream>

#include "data/Clock.h"
#include "data/DataFiles.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/QtText.h"
#include "reports/FilePrint.h"

namespace tavrin {

CListPrint::CListPrint(ListPrintSettings settings, std::filesystem::path dataDirectory,
                       QWidget* parent)
    : settings_(std::move(settings)), dataDirectory_(std::move(dataDirectory)), parent_(parent) {}

void CListPrint::SetList(const IListSource& list, int columnCount) {
    list_ = &list;
    columnCount_ = columnCount;
}

bool CListPrint::WriteListFile(const std::filesystem::path& path) const {
    std::ofstream out(path, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    std::vector<std::string> captions;
    std::vector<int> widths;
    if (list_) {
        const int columns = std::clamp(columnCount_, 0, list_->ColumnCount());
        for (int i = 0; i < columns; ++i) {
            captions.push_back(list_->ColumnCaption(i));
            widths.push_back(list_->ColumnWidth(i));
        }
    }
    ListTextWriter writer(out, captions, widths, settings_, title_, Clock::Now());
    writer.WritePageHeader();
    const int rows = list_ ? list_->RowCount() : 0;
    for (int row = 0; row < rows && out; ++row)
        writer.WriteRow(list_->RowCells(row));
    out.close();
    return !out.fail();
}

bool CListPrint::Print(int toFile, const std::string& fileName) {
    const std::filesystem::path path =
        toFile ? std::filesystem::path(fileName) : dataDirectory_ / kPrintFileName;
    if (!WriteListFile(path)) {
        // Printing on would print whatever an earlier list left in the file.
        MessageBox::ShowText(
            parent_, QStringLiteral("Cannot write the file %1.").arg(PathToQString(path.string())),
            toFile ? "Export List" : "Print", MsgStyle::Ok | MsgStyle::IconExclamation);
        return false;
    }
    if (toFile)
        return true;
    CFilePrint printer(parent_);
    printer.SetDocName(kDocName);
    printer.SetFile(path, settings_.linesPerPage);
    printer.SetLeftMargin(kLeftMargin);
    printer.SetCharsPerLine(settings_.charsPerLine);
    return printer.PrintFile(true);
}

bool PrintList(QWidget* parent, const IListSource& list, const std::string& title,
               const ListPrintSettings& settings, const std::filesystem::path& dataDirectory) {
    CListPrint print(settings, dataDirectory, parent);
    print.SetTitle(title);
    print.SetList(list, list.ColumnCount());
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
    if (!path)
        return false;
    if (IsDataFile(dataDirectory, *path)) {
        MessageBox::Show(parent,
                         "The file " + *path +
                             " is one of the data files and cannot hold the list. Choose another "
                             "file.",
                         "Export List", MsgStyle::Ok | MsgStyle::IconExclamation);
        return false;
    }
    CListPrint print(settings, dataDirectory, parent);
    print.SetTitle(title);
    print.SetList(list, list.ColumnCount());
    return print.Print(1, *path);
}

}  // namespace tavrin
