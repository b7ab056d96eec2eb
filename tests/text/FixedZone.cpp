// Every test of this program reads dates in UTC, so that local dates built in
// a test come out the same on any machine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

class FixedZone : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
    }
};

const auto* const kZone = ::testing::AddGlobalTestEnvironment(new FixedZone);

}  // namespace
