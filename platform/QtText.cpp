/*
 * Converts between Windows-1252 bytes and QString, one character at a time. Both ways back to
 * bytes share Convert and differ in what they do with a character that has no byte: TryFromQString
 * refuses the whole text, FromQString drops the character.
 */
#include "platform/QtText.h"

#include "data/Windows1252.h"

namespace tavrin {
namespace {

// Converts `text`, collecting what cannot be stored; true when all could.
bool Convert(const QString& text, std::string& bytes, QString* unstorable) {
    bool whole = true;
    bytes.clear();
    bytes.reserve(static_cast<std::size_t>(text.size()));
    // Going through UCS-4 joins surrogate pairs, so a character beyond the basic plane is reported
    // once and whole, not as two halves.
    for (char32_t c : text.toUcs4()) {
        if (auto byte = UnicodeToCp1252(c)) {
            bytes += static_cast<char>(*byte);
            continue;
        }
        whole = false;
        if (unstorable != nullptr) {
            const QString one = QString::fromUcs4(&c, 1);
            if (!unstorable->contains(one)) {
                *unstorable += one;
            }
        }
    }
    return whole;
}

}  // namespace

QString ToQString(std::string_view text) {
    QString out(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    QChar* data = out.data();
    for (char b : text) {
        // Every character of the set lies in the basic plane: one QChar each.
        *data++ = QChar(static_cast<char16_t>(Cp1252ToUnicode(static_cast<unsigned char>(b))));
    }
    return out;
}

bool TryFromQString(const QString& text, std::string& bytes, QString* unstorable) {
    // Converted into a local first, so that a refusal leaves the caller's `bytes` as they were.
    std::string converted;
    if (!Convert(text, converted, unstorable)) {
        return false;
    }
    bytes = std::move(converted);
    return true;
}

std::string FromQString(const QString& text) {
    std::string bytes;
    Convert(text, bytes, nullptr);
    return bytes;
}

}  // namespace tavrin
