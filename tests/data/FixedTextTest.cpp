#include <gtest/gtest.h>

#include <cmath>

#include "data/FixedText.h"

namespace tavrin::testing {
namespace {

// What atof and atol give for the texts typed into number fields.
TEST(FixedTextTest, NumbersReadAsAtofAndAtol) {
    struct Case {
        const char* text;
        double asDouble;
        long asLong;
    } cases[] = {
        {"12.5", 12.5, 12}, {"  -3.25kg", -3.25, -3}, {"+.5e1", 5.0, 0},
        {"1,5", 1.0, 1},    {"abc", 0.0, 0},          {"", 0.0, 0},
        {"--5", 0.0, 0},    {"+-5", 0.0, 0},          {"-+5", 0.0, 0},
        {"-", 0.0, 0},      {"- 5", 0.0, 0},          {"10 left", 10.0, 10},
    };
    for (const Case& c : cases) {
        double d = ParseDouble(c.text);
        EXPECT_EQ(d, c.asDouble) << c.text;
        // A text that holds no number is 0, not -0 (which prints as "-0.00").
        EXPECT_EQ(std::signbit(d), std::signbit(c.asDouble)) << c.text;
        EXPECT_EQ(ParseLong(c.text), c.asLong) << c.text;
    }
    EXPECT_EQ(FormatC("%.2lf", ParseDouble("-x")), "0.00");
}

}  // namespace
}  // namespace tavrin::testing
