// Prints or exports a list as fixed-width plain text: the text is streamed
// row by row into the export file, or into the working file "temp.prn" in the
// data directory, which is then printed.
//
// One object serves one command: construct, SetTitle, SetList, Print. The
// list source is borrowed and must live until Print returns.
#pragma once

#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>

#include "reports/ListSource.h"
#include "reports/text/ListText.h"
#include "views/text/ListRecord.h"

namespace tavrin {

class CListPrint {
public:
    static constexpr char kPrintFileName[] = "temp.prn";
    static constexpr char kDocName[] = "Tallyvane 2.1 List";
    static constexpr int kLeftMargin = 4;  // average character widths

    CListPrint(ListPrintSettings settings, std::filesystem::path dataDirectory,
               QWidget* parent = nullptr);

    void SetTitle(std::string title) { title_ = std::move(title); }
    // The first `columnCount` columns of `list` are printed.
    void SetList(const IListSource& list, int columnCount);

    // `toFile` nonzero: writes the text to `fileName`; zero: writes it to
    // "temp.prn" in the data directory and prints that. A data file (or one
    // that keeps them whole) is refused as `fileName`; a file that cannot be
    // written is reported to the user and nothing is printed. True when the
    // text was written (and, printing, a print job ran).
    bool Print(int toFile, const std::string& fileName);

    // Writes the text to `path` (replacing it only once complete); false,
    // with the system's reason in `error`, when it could not be written.
    bool WriteListFile(const std::filesystem::path& path, int* error = nullptr) const;

private:
    ListPrintSettings settings_;
    std::filesystem::path dataDirectory_;
    QPointer<QWidget> parent_;
    std::string title_;
    const IListSource* list_ = nullptr;
    int columnCount_ = 0;
};

// The File menu's Print for a list: prints all of the list's columns.
bool PrintList(QWidget* parent, const IListSource& list, const std::string& title,
               const ListPrintSettings& settings, const std::filesystem::path& dataDirectory);
// Export List: asks for the file (save dialog, overwrite prompt) and writes the
// list to it. False when the user cancels or the file cannot be written.
bool ExportList(QWidget* parent, const IListSource& list, const std::string& title,
                const ListPrintSettings& settings, const std::filesystem::path& dataDirectory);

// File > Export as CSV: the rows `rows` hands to its sink, in the order the
// list shows them, in the tool's CSV format (a header of captions, a UTF-8
// byte-order mark, numbers and ISO dates as spreadsheets read them), into a
// file the user chooses, never onto a data file. false when cancelled or
// when the file could not be written (the user is told why).
bool ExportListCsv(QWidget* parent, ListKind kind,
                   const std::function<void(const ListRecordSink&)>& rows,
                   const std::filesystem::path& dataDirectory);

}  // namespace tavrin
