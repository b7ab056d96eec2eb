/*
 * Checks the conversions between Windows-1252 bytes, Unicode characters and UTF-8 text, first byte
 * by byte and then on whole strings. Utf8ToCp1252 hands back the bytes and fills a list of the
 * characters that have none, so the string checks look at both results together.
 */
#include <gtest/gtest.h>

#include "data/Windows1252.h"

namespace tavrin {
namespace {

TEST(Windows1252, EveryByteReadsAsOneCharacterAndWritesBackAsItself) {
    // The counter is an int because a char could never reach 256. Zero is included, so a string of
    // one NUL byte must come back with its length of 1.
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        std::u32string unstorable;
        EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(byte), &unstorable), byte) << b;
        EXPECT_TRUE(unstorable.empty()) << b;
    }
    struct Case {
        unsigned char byte;
        char32_t character;
    } cases[] = {
        {'A', U'A'},  {0x80, U'€'}, {0x8A, U'Š'}, {0x9C, U'œ'}, {0x93, U'“'},
        {0x94, U'”'}, {0x9F, U'Ÿ'}, {0xA0, 0xA0}, {0xE9, U'é'}, {0xFF, U'ÿ'},
        {0x81, 0x81}, {0x8D, 0x8D}, {0x8F, 0x8F}, {0x90, 0x90}, {0x9D, 0x9D},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp1252ToUnicode(c.byte), c.character) << int(c.byte);
        EXPECT_EQ(UnicodeToCp1252(c.character), c.byte) << int(c.byte);
    }
    // C1 controls that stand for no byte of the set, and what lies beyond it.
    for (char32_t c : {char32_t(0x80), char32_t(0x9A), char32_t(0x100), char32_t(0x20AD),
                       char32_t(U'北'), char32_t(0x1F600)}) {
        // 0x80 fails as a character although it is a valid byte, because that byte stands for the
        // euro sign.
        EXPECT_FALSE(UnicodeToCp1252(c)) << static_cast<unsigned>(c);
    }
}

TEST(Windows1252, Utf8TextBecomesRecordBytesOrNamesWhatCannotBeStored) {
    struct Case {
        std::string utf8;
        // The d and the a after a hex escape are written as \x64 and \x61, since a plain letter
        // from a to f would be read as one more hex digit.
        std::string bytes;
        std::u32string unstorable;
    } cases[] = {
        {"Müller & Söhne € café", "M\xfcller & S\xf6hne \x80 caf\xe9", U""},
        {"北京五金公司", "", U"北京五金公司"},
        {"Łódź Łask", "\xf3\x64 \x61sk", U"Łź"},  // each named once
        {"a\xff"
         "b",
         "ab", U"\uFFFD"},            // no UTF-8: never taken for a character
        {"\xc0\xaf", "", U"\uFFFD"},  // an overlong '/'
        {"\xed\xa0\x80"
         "x",
         "x", U"\uFFFD"},             // a surrogate
        {"\xe2\x82", "", U"\uFFFD"},  // cut short
    };
    for (const Case& c : cases) {
        std::u32string unstorable;
        EXPECT_EQ(Utf8ToCp1252(c.utf8, &unstorable), c.bytes) << c.utf8;
        EXPECT_EQ(unstorable, c.unstorable) << c.utf8;
    }
    EXPECT_EQ(Cp1252ToUtf8("M\xfcller \x80"), "Müller €");
    EXPECT_EQ(Utf8Of(U'北'), "北");
}

}  // namespace
}  // namespace tavrin
