// The clock is set from a UTC date-time: its count since 1970 must not depend
// on the zone, least of all in the hour that summer time's end repeats.
#include "system/system_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "net/date_time.h"

namespace kesto {
namespace {

// TZ set for the test and put back after it.
class ZoneForTest {
 public:
  explicit ZoneForTest(const char* zone) {
    if (const char* value = std::getenv("TZ")) saved_ = value;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~ZoneForTest() {
    if (saved_)
      ::setenv("TZ", saved_->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }

 private:
  std::optional<std::string> saved_;
};

TEST(EpochFromUtcDateTime, CountsTheUtcInstantWhateverTheZone) {
  const ZoneForTest berlin("Europe/Berlin");
  struct Case {
    const char* name;
    TimeFields utc;
    EpochTime expected;
    int localHour;  // what Berlin's clocks show, to check the case is the one it claims to be
  } cases[] = {
      {"02:30 summer time, first pass", {2024, 10, 27, 0, 30, 0, 0}, {1729989000, 0}, 2},
      {"02:30 winter time, second pass", {2024, 10, 27, 1, 30, 0, 250}, {1729992600, 250000000}, 2},
      {"just before the spring gap", {2024, 3, 31, 0, 59, 59, 999}, {1711846799, 999000000}, 1},
      {"just after the spring gap", {2024, 3, 31, 1, 0, 0, 0}, {1711846800, 0}, 3},
      {"the epoch", {1970, 1, 1, 0, 0, 0, 0}, {0, 0}, 1},
      {"before the epoch", {1969, 12, 31, 23, 59, 59, 500}, {-1, 500000000}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const EpochTime epoch = EpochFromUtcDateTime(EncodeDateTime(c.utc));
    EXPECT_EQ(epoch.seconds, c.expected.seconds);
    EXPECT_EQ(epoch.nanoseconds, c.expected.nanoseconds);
    const std::time_t seconds = static_cast<std::time_t>(epoch.seconds);
    std::tm local{};
    ASSERT_NE(::localtime_r(&seconds, &local), nullptr);
    EXPECT_EQ(local.tm_hour, c.localHour);
  }
}

}  // namespace
}  // namespace kesto
