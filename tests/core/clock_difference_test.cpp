// The difference between the local clock and the server's, as the time
// command's boxes word it.
#include "core/clock_difference.h"
#include "support/ui_language_pin.h"

#include <gtest/gtest.h>

namespace kesto {
namespace {

TEST(ClockDifferenceText, SaysWhichWayAndHowFarToTheMillisecond) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  struct Row {
    const char* name;
    double clockError;
    const char* expected;
  } const rows[] = {
      {"behind by 90 s", 90.0, "時刻のずれ: ローカル時間が 90.000 秒遅れています"},
      {"ahead by 1.5 s", -1.5, "時刻のずれ: ローカル時間が 1.500 秒進んでいます"},
      {"an hour and a bit behind", 3725.25, "時刻のずれ: ローカル時間が 3725.250 秒遅れています"},
      {"half a millisecond rounds up", 0.0005, "時刻のずれ: ローカル時間が 0.001 秒遅れています"},
      {"below half a millisecond is none", 0.0004, "時刻のずれ: なし"},
      {"below half a millisecond ahead is none", -0.0004, "時刻のずれ: なし"},
      {"exactly right", 0.0, "時刻のずれ: なし"},
  };
  for (const Row& row : rows) EXPECT_EQ(ClockDifferenceText(row.clockError), row.expected) << row.name;
}

}  // namespace
}  // namespace kesto
