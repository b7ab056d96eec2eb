#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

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

// The lists' figures: AppendFixed must give printf's bytes for every value,
// ties at the last digit included (printf rounds the exact binary value).
TEST(FixedTextTest, AppendFixedGivesPrintfsBytes) {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.05,
                                  0.15,
                                  0.25,
                                  0.125,
                                  0.375,
                                  2.675,
                                  1.005,
                                  -0.04,
                                  -0.05,
                                  -2.5,
                                  0.95,
                                  9.995,
                                  99.95,
                                  1e15 - 0.5,
                                  1e15,
                                  -1e15,
                                  1e300,
                                  5e-324,
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  -std::numeric_limits<double>::quiet_NaN()};
    std::mt19937_64 random(14);
    for (int i = 0; i < 300000; ++i) {
        const double cents =
            static_cast<double>(static_cast<std::int64_t>(random() % 20000000) - 10000000);
        values.push_back(cents / 100);          // prices as typed
        values.push_back((cents + 0.5) / 100);  // halves at the second decimal
        values.push_back((cents + 0.5) / 10);   // halves at the first
        values.push_back(cents / 8);            // exact binary halves and quarters
        std::uint64_t bits = random();
        double any = 0;
        std::memcpy(&any, &bits, sizeof any);  // every exponent, NaNs included
        values.push_back(any);
        values.push_back(
            std::ldexp(static_cast<double>(random() >> 11), -static_cast<int>(random() % 60)));
    }
    for (int decimals : {0, 1, 2, 3}) {
        for (double v : values) {
            std::string fast;
            AppendFixed(fast, v, decimals);
            ASSERT_EQ(fast, FormatC("%.*f", decimals, v)) << decimals << " decimals of " << v;
        }
    }
}

}  // namespace
}  // namespace tavrin::testing
