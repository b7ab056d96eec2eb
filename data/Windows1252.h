// Windows-1252, the 8-bit character set of record texts, against Unicode.
//
// Every byte reads as one character, so a file written by the program or
// read from disk survives a round trip byte for byte: the five bytes the set
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) read as the C1 controls of
// the same number and write back as those bytes. Going the other way, a
// character the set lacks is never replaced: the caller is told which.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavrin {

// The character that record byte `byte` stands for.
char32_t Cp1252ToUnicode(unsigned char byte);
// The record byte for `c`, or nothing when the set cannot store it.
std::optional<unsigned char> UnicodeToCp1252(char32_t c);

// Whether record byte `byte` stands for a control character (C0, DEL or
// C1): such a byte must never reach a terminal or a page as it is.
constexpr bool IsCp1252Control(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F || byte == 0x81 || byte == 0x8D || byte == 0x8F ||
           byte == 0x90 || byte == 0x9D;
}

// Record bytes as UTF-8 (for text files and the tool's output).
std::string Cp1252ToUtf8(std::string_view bytes);
// The same appended to `out`, for text written line by line.
void AppendCp1252AsUtf8(std::string& out, std::string_view bytes);

// UTF-8 text as record bytes. `unstorable` gets each character the set
// lacks, once, in the order met (a byte that is no UTF-8 counts as U+FFFD);
// those characters are left out of the result.
std::string Utf8ToCp1252(std::string_view utf8, std::u32string* unstorable = nullptr);

// Whether `text` is plain ASCII, the same bytes in UTF-8 and in records.
constexpr bool IsAscii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// `c` in UTF-8.
std::string Utf8Of(char32_t c);

}  // namespace tavrin
