// Prints a plain text file on a printer the user picks: one file line per
// printed line, a fixed number of lines per page, in a fixed-pitch font sized
// so that the left margin and `charsPerLine` characters fill the printable
// width and the lines per page fit its height.
//
// The file is UTF-8, as list printing writes it. A line longer than
// kSlotChars characters takes several line slots; every character is
// printed. Line ends may be "\n" or "\r\n". One object serves one print.
#pragma once

#include <QPointer>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <string>

namespace tavrin {

// A text file's printed line slots in order: each line without its line end
// ("\n" or "\r\n"), a line longer than `slotChars` characters (UTF-8) spread
// over as many slots as it needs, so that no character is lost. Reads as it
// goes: a file of any length costs one line of memory.
class TextSlotReader {
public:
    TextSlotReader(const std::filesystem::path& file, std::size_t slotChars);

    bool IsOpen() const { return in_.is_open(); }
    // The next slot, or false at the end of the file.
    bool Next(std::string& slot);

private:
    std::ifstream in_;
    std::size_t slotChars_;
    std::string line_;
    std::size_t pos_ = 0;
    bool haveLine_ = false;
};

class CFilePrint {
public:
    // The most characters one line slot holds.
    static constexpr int kSlotChars = 298;

    explicit CFilePrint(QWidget* parent = nullptr) : parent_(parent) {}

    void SetDocName(std::string name) { docName_ = std::move(name); }
    void SetFile(std::filesystem::path file, int linesPerPage);
    void SetLeftMargin(int chars) { leftMargin_ = chars; }
    // The "CharsPerLine" print setting.
    void SetCharsPerLine(int chars) { charsPerLine_ = chars; }

    // Offers pages 1 to N / L + 1 (N line slots, L lines per page) and prints
    // the range chosen. Without the dialog, every page goes to the default
    // printer. A file that cannot be opened is reported to the user and
    // nothing is printed. True when a print job ran.
    bool PrintFile(bool showDialog);

    // Line slots of the file (what the page count is made from), or -1 when
    // it cannot be opened.
    static long long CountLines(const std::filesystem::path& file);

private:
    QPointer<QWidget> parent_;
    std::string docName_;
    std::filesystem::path file_;
    int linesPerPage_ = 64;
    int leftMargin_ = 0;
    int charsPerLine_ = 80;
};

}  // namespace tavrin
