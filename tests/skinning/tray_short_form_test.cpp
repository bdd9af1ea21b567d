/*
 * Checks TrayShortForm, which fits a value into a short tray cell. Every expected string uses at
 * most three places for digits, sign and unit letter, and the decimal point is not counted.
 * Decimals are dropped one by one until the rounded value fits. After that the value moves to the
 * next unit letter. "-" stands for a value that no form fits or that is not finite.
 */
#include "skinning/tray_short_form.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kesto {
namespace {

// Worked trace: 99500 things are 99.5K, which rounds to the three-digit 100K and leaves no room
// for the letter, so the value moves on to M as 0.0995 and shows "0.1M".
TEST(TrayShortForm, ShortestCorrectFormOfAValue) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    double value;
    // The most decimals wanted; fewer are shown when the value would not fit with them.
    int decimals;
    // The unit the value is in, which picks the first letter it can take: 999.95 KiB/s goes to
    // "1.0M", 999.95 things to "1.0K". Mebibytes step by 1024, so 22810 MiB is 22.27 GiB and shows
    // "22G", where a step of 1000 would give "23G".
    TrayScale scale;
    const char* expected;
  } const cases[] = {
      {"zero", 0, 0, TrayScale::Count, "0"},
      {"zero with a decimal", 0, 1, TrayScale::KibPerSecond, "0.0"},
      {"three digits fit", 999, 0, TrayScale::Count, "999"},
      {"decimals are kept while they fit", 3.5, 2, TrayScale::KibPerSecond, "3.50"},
      {"a decimal is dropped first", 22.81, 2, TrayScale::KibPerSecond, "22.8"},
      {"then the next, rounding", 228.6, 2, TrayScale::KibPerSecond, "229"},
      {"rounding halves away from zero", 12.25, 1, TrayScale::KibPerSecond, "12.3"},
      {"rounding up into a fourth digit takes a letter", 999.95, 1, TrayScale::KibPerSecond, "1.0M"},
      {"999.95 things", 999.95, 0, TrayScale::Count, "1.0K"},
      {"1000 things", 1000, 0, TrayScale::Count, "1.0K"},
      {"9999 things round up to ten thousand", 9999, 0, TrayScale::Count, "10K"},
      {"10000 things", 10000, 0, TrayScale::Count, "10K"},
      {"94949 things round to 95K", 94949, 0, TrayScale::Count, "95K"},
      {"99499 things", 99499, 0, TrayScale::Count, "99K"},
      {"99500 things are a tenth of a million", 99500, 0, TrayScale::Count, "0.1M"},
      {"a speed of 1234 KiB/s", 1234, 1, TrayScale::KibPerSecond, "1.2M"},
      {"a speed of 12345 KiB/s", 12345, 1, TrayScale::KibPerSecond, "12M"},
      {"1023 MiB", 1023, 0, TrayScale::Mebibytes, "1.0G"},
      {"22810 MiB free is 22.3 GiB", 22810, 0, TrayScale::Mebibytes, "22G"},
      {"23040 MiB is 22.5 GiB, rounded up", 23040, 0, TrayScale::Mebibytes, "23G"},
      {"two TiB", 2097152, 0, TrayScale::Mebibytes, "2.0T"},
      {"16 EiB of memory", 16.0 * 1024 * 1024 * 1024 * 1024 * 1024 * 1024 / 1048576, 0, TrayScale::Mebibytes, "16E"},
      {"beyond the largest letter", 1e300, 0, TrayScale::Count, "-"},
      {"a negative value keeps its sign in a cell", -5, 0, TrayScale::Count, "-5"},
      {"a negative value loses decimals sooner", -12.34, 2, TrayScale::KibPerSecond, "-12"},
      {"a negative value takes a letter sooner", -1234, 0, TrayScale::Count, "-1K"},
      {"no minus before a zero", -0.004, 2, TrayScale::KibPerSecond, "0.0"},
      {"not a number", std::nan(""), 1, TrayScale::KibPerSecond, "-"},
      {"infinite", kInf, 1, TrayScale::KibPerSecond, "-"},
      {"minus infinite", -kInf, 0, TrayScale::Count, "-"},
  };
  // Each failure names its case.
  for (const Case& c : cases) EXPECT_EQ(TrayShortForm(c.value, c.decimals, c.scale), c.expected) << c.name;
}

// The whole-number form: -99 still fits, while -100 already shows "-", and the largest 64-bit
// value fits as "9.2E".
TEST(TrayShortForm, WholeNumbers) {
  struct Case {
    long long value;
    const char* expected;
  } const cases[] = {
      {0, "0"},     {100, "100"}, {999, "999"},         {1000, "1.0K"},
      {-99, "-99"}, {-100, "-"},  {2147483647, "2.1G"}, {9223372036854775807LL, "9.2E"},
  };
  for (const Case& c : cases) EXPECT_EQ(TrayShortForm(c.value, TrayScale::Count), c.expected) << c.value;
}

}  // namespace
}  // namespace kesto
