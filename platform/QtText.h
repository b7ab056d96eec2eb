// Conversions between the program's 8-bit texts and Qt's strings: the one
// place where record bytes meet Qt.
//
// Record texts, messages and form texts are Windows-1252, one byte per
// character (see data/Windows1252.h): every byte maps to one character and
// back, lengths in characters equal lengths in bytes, and nothing read from a
// data file is changed by a round trip. A character the set lacks cannot be
// stored: TryFromQString says which ones, and forms refuse such a text.
// File paths are different: they use the file system's own encoding.
#pragma once

#include <QFile>
#include <QString>

#include <string>
#include <string_view>

namespace tavrin {

QString ToQString(std::string_view text);

// `text` as record bytes; false, with the characters the set lacks in
// `unstorable` (each once, in order) and `bytes` untouched, when there are any.
bool TryFromQString(const QString& text, std::string& bytes, QString* unstorable = nullptr);

// For texts that came from ToQString or are known to be storable (numbers,
// combo entries, messages): a character the set lacks is left out.
std::string FromQString(const QString& text);

inline QString PathToQString(std::string_view path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

inline std::string PathFromQString(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

}  // namespace tavrin
