#include "reports/FilePrint.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <climits>
#include <optional>

#include "platform/MessageBox.h"
#include "platform/PrintDialog.h"
#include "platform/QtText.h"

namespace tavrin {
namespace {

// A fixed-pitch font whose characters are `charWidth` device pixels apart on
// `device`, no taller than lets `linesPerPage` lines fit the page's height.
QFont FixedPitchFont(QPaintDevice* device, int charWidth, int linesPerPage) {
    QFont font(QStringLiteral("Monospace"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setKerning(false);
    // Measured over a run of characters: a single character's advance on a
    // printer is not what a line of them takes.
    const QString run(100, QLatin1Char('M'));
    auto advance = [&] { return QFontMetricsF(font, device).horizontalAdvance(run) / run.size(); };
    constexpr int kProbe = 100;
    font.setPixelSize(kProbe);
    const qreal probe = advance();
    const QFontMetricsF probeMetrics(font, device);
    qreal size = probe > 0 ? kProbe * charWidth / probe : kProbe;
    // Sized by its width alone, the font can be too tall for the page to hold
    // its lines (80 characters and 64 lines on A4 lose the last few); the
    // last baseline and its descent must stay on the page.
    const qreal pageNeeds = probeMetrics.height() * linesPerPage + probeMetrics.descent();
    if (pageNeeds > 0)
        size = std::min(size, kProbe * device->height() / pageNeeds);
    font.setPixelSize(std::max(1, static_cast<int>(size)));
    // When the height made the font narrower than its cells, widen the
    // letters rather than space them out: spaced letters read as separate
    // words, on paper and to text extraction.
    const qreal natural = advance();
    if (natural > 0 && natural < charWidth) {
        font.setStretch(std::clamp(static_cast<int>(100 * charWidth / natural), 100, 4000));
    }
    // Pixel sizes and stretches are whole: make up the rest between the
    // characters. The spacing is not in device pixels on every device, so see
    // what one unit of it comes to here.
    const qreal unspaced = advance();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
    const qreal perUnit = advance() - unspaced;
    font.setLetterSpacing(QFont::AbsoluteSpacing,
                          perUnit > 0 ? (charWidth - unspaced) / perUnit : 0.0);
    return font;
}

}  // namespace

TextSlotReader::TextSlotReader(const std::filesystem::path& file, std::size_t slotChars)
    : in_(file, std::ios::in | std::ios::binary), slotChars_(std::max<std::size_t>(slotChars, 1)) {}

bool TextSlotReader::Next(std::string& slot) {
    if (!haveLine_) {
        if (!std::getline(in_, line_))
            return false;
        if (!line_.empty() && line_.back() == '\r')
            line_.pop_back();
        pos_ = 0;
        haveLine_ = true;
    }
    // Slots are counted in characters: a UTF-8 character's bytes stay together.
    std::size_t end = pos_;
    for (std::size_t chars = 0; end < line_.size() && chars < slotChars_; ++chars) {
        ++end;
        while (end < line_.size() && (static_cast<unsigned char>(line_[end]) & 0xC0) == 0x80)
            ++end;
    }
    slot.assign(line_, pos_, end - pos_);
    pos_ = end;
    if (pos_ >= line_.size())
        haveLine_ = false;
    return true;
}

void CFilePrint::SetFile(std::filesystem::path file, int linesPerPage) {
    file_ = std::move(file);
    linesPerPage_ = linesPerPage;
}

long long CFilePrint::CountLines(const std::filesystem::path& file) {
    TextSlotReader reader(file, kSlotChars);
    if (!reader.IsOpen())
        return -1;
    long long count = 0;
    std::string slot;
    while (reader.Next(slot))
        ++count;
    return count;
}

bool CFilePrint::PrintFile(bool showDialog) {
    const long long lineCount = CountLines(file_);
    if (lineCount < 0) {
        // The path as the file system spells it, whatever characters it holds.
        MessageBox::ShowText(parent_,
                             QStringLiteral("Cannot open the file %1 for printing.")
                                 .arg(PathToQString(file_.string())),
                             "Print", MsgStyle::Ok | MsgStyle::IconExclamation);
        return false;
    }
    // Stored settings outside their range must not divide by zero.
    const int linesPerPage = std::max(linesPerPage_, 1);
    const int charsPerLine = std::max(charsPerLine_, 1);
    // A file of exactly k pages offers k + 1, the last one empty.
    const int pages = static_cast<int>(std::min<long long>(lineCount / linesPerPage + 1, INT_MAX));

    std::optional<PrintChoice> choice;
    if (showDialog) {
        choice = PrintDialog::Choose(parent_, PageRangeRequest{1, pages, 1, pages});
    } else {
        choice.emplace();
        choice->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        choice->fromPage = 1;
        choice->toPage = pages;
    }
    if (!choice || !choice->printer)
        return false;

    QPrinter& printer = *choice->printer;
    printer.setDocName(ToQString(docName_));
    const int firstPage = std::max(choice->fromPage, 1) - 1;
    const int lastPage = choice->toPage - 1;
    if (lastPage < firstPage)
        return false;

    TextSlotReader reader(file_, kSlotChars);
    if (!reader.IsOpen())
        return false;
    // Pages before the range are read past, not printed.
    std::string slot;
    bool done = false;
    for (long long skip = static_cast<long long>(firstPage) * linesPerPage; skip > 0; --skip) {
        if (!reader.Next(slot)) {
            done = true;
            break;
        }
    }

    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The margin is part of the line: margin and line together fill the
    // printable width, so no character of a full line falls off the page.
    const int charWidth = std::max(printer.width() / (charsPerLine + std::max(leftMargin_, 0)), 1);
    const QFont font = FixedPitchFont(&printer, charWidth, linesPerPage);
    painter.setFont(font);
    const qreal lineHeight = QFontMetricsF(font, &printer).height();
    const qreal left = static_cast<qreal>(std::max(leftMargin_, 0)) * charWidth;

    for (int page = firstPage; page <= lastPage; ++page) {
        if (page != firstPage)
            printer.newPage();
        for (int s = 0; s < linesPerPage && !done; ++s) {
            if (!reader.Next(slot)) {
                done = true;
                break;
            }
            if (!slot.empty())
                painter.drawText(QPointF(left, lineHeight * (s + 1)), QString::fromUtf8(slot));
        }
        if (done)
            break;
    }
    painter.end();
    return true;
}

}  // namespace tavrin
