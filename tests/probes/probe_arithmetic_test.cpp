/*
 * Checks two percentage helpers with whole-number results. SwapUsagePercent truncates the free
 * share before subtracting it from 100, so 609 of 1000 free gives 40, not 39, and no swap gives 0.
 * CpuUsagePercent turns idle time over elapsed time times processors into usage, rounded by adding
 * 0.5 and bounded to 0..100.
 */
#include "probes/probe_arithmetic.h"

#include <gtest/gtest.h>

namespace kesto {
namespace {

TEST(SwapUsagePercent, TruncatesTheFreeShareBeforeSubtracting) {
  struct Case {
    const char* name;
    std::uint64_t total;
    std::uint64_t free;
    std::int32_t usage;
  } cases[] = {
      {"example: 60.007 % free gives 40", 958902272, 575410176, 40},
      {"free share 60.9 % gives 40, not 39", 1000, 609, 40},
      {"all free", 4096, 4096, 0},
      {"none free", 4096, 0, 100},
      {"above 4 GiB", 8ull << 30, 2ull << 30, 75},
      {"no swap at all", 0, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(SwapUsagePercent(c.total, c.free), c.usage) << c.name;
}

TEST(CpuUsagePercent, RoundsAndBounds) {
  struct Case {
    const char* name;
    double idle;
    double elapsed;
    int processors;
    std::int32_t usage;
  } cases[] = {
      {"example: two processors give 20", 16'000'000, 10'000'000, 2, 20},
      {"all idle gives 0", 20, 10, 2, 0},
      {"no idle gives 100", 0, 10, 2, 100},
      {"half adds 0.5 then truncates", 505, 1000, 1, 50},
      {"49.6 % idle rounds to 50", 496, 1000, 1, 50},
      {"idle counter ahead of time stays 0", 30, 10, 1, 0},
      {"idle counter stepping back stays 100", -30, 10, 1, 100},
  };
  // 16,000,000 idle over 10,000,000 elapsed on two processors is 80 % idle, so usage is 20.
  for (const Case& c : cases) EXPECT_EQ(CpuUsagePercent(c.idle, c.elapsed, c.processors), c.usage) << c.name;
}

}  // namespace
}  // namespace kesto
