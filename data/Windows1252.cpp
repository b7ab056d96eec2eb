/*
 * Converts text between one-byte record characters and UTF-8 by way of Unicode code points. One
 * table holds the irregular range 0x80 to 0x9F, read by index in one direction and searched by
 * value in the other, so both directions agree. Bytes going out pass through a second table of
 * ready UTF-8 forms, built from the first on first use. Text coming in is decoded one character at
 * a time, and a malformed byte becomes U+FFFD, which has no record byte.
 */
#include "data/Windows1252.h"

#include <algorithm>
#include <array>

namespace tavrin {
namespace {

// 0x80 to 0x9F; the rest of the set is ISO-8859-1. The undefined five keep
// their C1 control so that stored bytes round-trip.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// Does not check `c`: a surrogate would be encoded as three bytes like its neighbours. U+20AC
// takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The character starting at `i`, advancing `i` past it; U+FFFD for a byte
// that does not start a well-formed sequence (which then takes one byte).
char32_t NextUtf8(std::string_view s, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    // A continuation byte (0x80 to 0xBF) or a lead from 0xF8 up gets length 0.
    int length = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 0;
    if (length == 1) {
        ++i;
        return lead;
    }
    // Tested before the loop below, which reads up to `length` bytes from `i` without a bounds
    // check.
    if (length == 0 || i + static_cast<std::size_t>(length) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the payload bits of the lead: the mask is 0x1F, 0x0F or 0x07 for length 2, 3 or 4.
    char32_t c = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((next & 0xC0) != 0x80) {
            // Skips the lead alone, so the byte that broke the sequence is read again as a start:
            // E2 41 42 gives U+FFFD, A, B.
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are no characters.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    // C0 80 decodes to 0, below the least value 0x80 for two bytes, and is refused here.
    if (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += static_cast<std::size_t>(length);
    return c;
}

}  // namespace

char32_t Cp1252ToUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) {
        return kHighControls[byte - 0x80];
    }
    return byte;
}

std::optional<unsigned char> UnicodeToCp1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<unsigned char>(c);
    }
    // U+0080 is not in the table and has no byte, while U+0081 is found at index 1 and gives 0x81.
    const auto* found = std::find(kHighControls.begin(), kHighControls.end(), c);
    if (found != kHighControls.end()) {
        return static_cast<unsigned char>(0x80 + (found - kHighControls.begin()));
    }
    return std::nullopt;
}

void AppendCp1252AsUtf8(std::string& out, std::string_view bytes) {
    // Every byte's UTF-8 form, made once: list texts of a million rows go
    // through here line by line.
    struct Encoded {
        // Three bytes are enough while every table character lies below U+10000; the copy that
        // fills this has no bounds check.
        char bytes[3];
        std::size_t length;
    };
    static const std::array<Encoded, 256> kTable = [] {
        std::array<Encoded, 256> table{};
        for (int b = 0; b < 256; ++b) {
            const std::string utf8 = Utf8Of(Cp1252ToUnicode(static_cast<unsigned char>(b)));
            table[static_cast<std::size_t>(b)].length = utf8.size();
            std::copy(utf8.begin(), utf8.end(), table[static_cast<std::size_t>(b)].bytes);
        }
        return table;
    }();
    std::size_t length = 0;
    for (char b : bytes) {
        length += kTable[static_cast<unsigned char>(b)].length;
    }
    // No form is shorter than one byte, so equal totals mean that each byte stands for itself.
    if (length == bytes.size()) {
        out += bytes;  // plain ASCII
        return;
    }
    // An offset, not a pointer, because resize may move the buffer; for the same reason `bytes`
    // must not view `out`.
    const std::size_t at = out.size();
    out.resize(at + length);
    char* to = out.data() + at;
    for (char b : bytes) {
        const Encoded& e = kTable[static_cast<unsigned char>(b)];
        to = std::copy(e.bytes, e.bytes + e.length, to);
    }
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    AppendCp1252AsUtf8(out, bytes);
    return out;
}

std::string Utf8ToCp1252(std::string_view utf8, std::u32string* unstorable) {
    std::string out;
    out.reserve(utf8.size());
    // No increment here: NextUtf8 moves `i` by at least one byte, even on malformed input.
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = NextUtf8(utf8, i);
        if (auto byte = UnicodeToCp1252(c)) {
            out += static_cast<char>(*byte);
        } else if (unstorable && unstorable->find(c) == std::u32string::npos) {
            *unstorable += c;
        }
    }
    return out;
}

std::string Utf8Of(char32_t c) {
    std::string out;
    AppendUtf8(out, c);
    return out;
}

}  // namespace tavrin
