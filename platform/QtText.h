// Conversions between the program's 8-bit texts and Qt's strings.
//
// Record texts, messages and form texts are 8-bit, one byte per character, so
// they go through Latin-1: every byte maps to one character and back, lengths
// in characters equal lengths in bytes, and nothing read from a data file is
// changed by a round trip. A character typed that Latin-1 lacks becomes '?'.
// File paths are different: they use the file system's own encoding.
#pragma once

#include <QFile>
#include <QString>

#include <string>
#include <string_view>

namespace tavrin {

inline QString ToQString(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string FromQString(const QString& text) {
    return text.toLatin1().toStdString();
}

inline QString PathToQString(std::string_view path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

inline std::string PathFromQString(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

}  // namespace tavrin
