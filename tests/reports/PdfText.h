// Reading back a printed PDF with poppler's command-line tools.
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace tavrin::testing {

inline QString RunTool(const QString& tool, const QStringList& args) {
    QProcess process;
    process.start(tool, args);
    if (!process.waitForFinished(30000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline int PdfPageCount(const QString& pdf) {
    QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"),
                             QRegularExpression::MultilineOption);
    auto match = pages.match(RunTool(QStringLiteral("pdfinfo"), {pdf}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The text of each page, its lines without layout blanks at the ends, empty
// lines dropped.
inline std::vector<std::vector<std::string>> PdfPageLines(const QString& pdf) {
    const QString text =
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    std::vector<std::vector<std::string>> pages;
    QStringList parts = text.split(QLatin1Char('\f'));
    if (!parts.isEmpty() && parts.back().trimmed().isEmpty())
        parts.removeLast();  // pdftotext ends every page with a form feed
    for (const QString& page : parts) {
        std::vector<std::string> lines;
        for (const QString& line : page.split(QLatin1Char('\n'))) {
            if (!line.trimmed().isEmpty())
                lines.push_back(line.trimmed().toStdString());
        }
        pages.push_back(std::move(lines));
    }
    return pages;
}

// Word boxes of the first page, in points: (xMin, yMin, xMax, yMax, text).
struct PdfWord {
    double xMin, yMin, xMax, yMax;
    std::string text;
};

inline std::vector<PdfWord> PdfWords(const QString& pdf) {
    const QString html =
        RunTool(QStringLiteral("pdftotext"),
                {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                 QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<PdfWord> out;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        auto m = it.next();
        out.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                       m.captured(4).toDouble(), m.captured(5).toStdString()});
    }
    return out;
}

}  // namespace tavrin::testing
