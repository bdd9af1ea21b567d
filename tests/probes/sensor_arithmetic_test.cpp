// The arithmetic of the further sensors: a file system's share in use, disk
// sectors across wraps and resets, a battery's charge, a CPU list.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "probes/sensor_arithmetic.h"

namespace kesto {
namespace {

// A gibibyte, 2^32 for the 32-bit counter wrap, and the largest 64-bit value for the overflow
// cases.
constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
constexpr std::uint64_t k32 = std::uint64_t{1} << 32;
constexpr auto kMax64 = std::numeric_limits<std::uint64_t>::max();

// The space reads as total, free and available. Used is total minus free, and the share is used
// over used plus available, leaving out blocks that are free but not available. In the reserved
// case used is 60 GiB and available 35 GiB, giving 60 / 95. No blocks gives no value, and free
// above total counts as all free.
TEST(DiskUsedPercent, AsDfCountsIt) {
  struct Case {
    const char* name;
    FileSystemSpace space;
    std::optional<double> percent;
  } cases[] = {
      {"no blocks (a pseudo file system)", {0, 0, 0}, std::nullopt},
      {"all free", {100 * kGiB, 100 * kGiB, 95 * kGiB}, 0.0},
      {"reserved blocks count neither way", {100 * kGiB, 40 * kGiB, 35 * kGiB}, 60.0 / 95.0 * 100.0},
      {"full to the reserve", {100 * kGiB, 5 * kGiB, 0}, 100.0},
      {"no reserve", {1000, 250, 250}, 75.0},
      {"free above the total (garbled) is all free", {1000, 2000, 1000}, 0.0},
      {"sizes near 2^64 do not overflow", {kMax64, kMax64 / 2, kMax64 / 2}, 50.0},
  };
  for (const Case& c : cases) {
    const auto percent = DiskUsedPercent(c.space);
    ASSERT_EQ(percent.has_value(), c.percent.has_value()) << c.name;
    if (percent) {
      EXPECT_NEAR(*percent, *c.percent, 1e-9) << c.name;
    }
  }
}

// A count that went up gives the plain difference. A drop from near the top of 32 bits counts as a
// wrap: going from 2^32 - 296 to 200 is 296 + 200 = 496. Any other drop counts as a reset, and the
// delta is the new count itself.
TEST(SectorDelta, WrapsAndResets) {
  struct Case {
    const char* name;
    std::uint64_t previous, current, delta;
  } cases[] = {
      {"forward", 1000, 3048, 2048},
      {"unchanged", 77, 77, 0},
      {"32-bit counter wrapped", k32 - 296, 200, 496},
      {"32-bit counter wrapped from its top", k32 - 1, 0, 1},
      {"reset from a small count: the count since", 1'000'000, 100, 100},
      {"reset to zero", 5'000'000, 0, 0},
      {"64-bit counter reset", 5 * k32, 300, 300},
      {"64-bit counter grows past 32 bits", k32 - 10, k32 + 10, 20},
  };
  for (const Case& c : cases) EXPECT_EQ(SectorDelta(c.previous, c.current), c.delta) << c.name;
}

// The cases treat sectors as 512 bytes, so 2048 sectors are 1024 KiB, and ticks as milliseconds:
// 1024 KiB/s over 1000 ticks, 2048 over 500. Equal ticks give no value. The tick difference is
// taken modulo 2^32: 0xFFFFFC18 is 2^32 - 1000, so reaching 0 means 1000 ticks.
TEST(SectorsKiBPerSecond, SectorsOverTicks) {
  struct Case {
    const char* name;
    std::uint64_t sectors;
    std::uint32_t last, now;
    std::optional<double> speed;
  } cases[] = {
      {"1 MiB in a second", 2048, 1000, 2000, 1024.0},
      {"1 MiB in half a second", 2048, 1000, 1500, 2048.0},
      {"one sector in a second", 1, 0, 1000, 0.5},
      {"nothing moved", 0, 0, 1000, 0.0},
      {"no time passed", 2048, 5000, 5000, std::nullopt},
      {"across the tick count's wrap", 2048, 0xFFFFFC18u, 0, 1024.0},
  };
  for (const Case& c : cases) {
    const auto speed = SectorsKiBPerSecond(c.sectors, c.last, c.now);
    ASSERT_EQ(speed.has_value(), c.speed.has_value()) << c.name;
    if (speed) {
      EXPECT_DOUBLE_EQ(*speed, *c.speed) << c.name;
    }
  }
  // Any count stays finite, however absurd.
  const auto huge = SectorsKiBPerSecond(kMax64, 0, 1);
  ASSERT_TRUE(huge.has_value());
  EXPECT_TRUE(std::isfinite(*huge));
}

TEST(BatteryPercent, OneOrSeveralBatteries) {
  using R = BatteryReading;
  // The fields read as capacity in percent, energy now and full, then charge now and full.
  // energyOnly gives 38.76 / 51 = 76 percent.
  const R capacity76{76.0, {}, {}, {}, {}};
  const R energyOnly{{}, 38.76e6, 51e6, {}, {}};
  const R chargeOnly{{}, {}, {}, 2e6, 4e6};
  const R nothing{};
  const R over{104.0, {}, {}, {}, {}};
  const R energyOver{{}, 52e6, 51e6, {}, {}};
  const R emptyFull{{}, 1e6, 0.0, {}, {}};
  const R small{50.0, 10e6, 20e6, {}, {}};      // 20 Wh at half
  const R large{100.0, 80e6, 80e6, {}, {}};     // 80 Wh full
  const R smallCharge{50.0, {}, {}, 1e6, 2e6};  // tells charges, not energies
  struct Case {
    const char* name;
    std::vector<R> batteries;
    std::optional<double> percent;
  } cases[] = {
      {"no battery", {}, std::nullopt},
      {"capacity", {capacity76}, 76.0},
      {"energies when no capacity", {energyOnly}, 76.0},
      {"charges when no energy", {chargeOnly}, 50.0},
      {"nothing told", {nothing}, std::nullopt},
      {"capacity above 100 is 100", {over}, 100.0},
      {"energy above full is 100", {energyOver}, 100.0},
      {"a full energy of 0 tells nothing", {emptyFull}, std::nullopt},
      {"two weighed by their energies", {small, large}, 90.0 / 100.0 * 100.0},
      {"mixed energies and charges: mean of capacities", {small, smallCharge}, 50.0},
      {"two telling only charges", {chargeOnly, chargeOnly}, 50.0},
      {"one of two telling nothing: the other's capacity", {capacity76, nothing}, 76.0},
  };
  // Each battery uses its capacity first, then energy now over full, then charge now over full,
  // capped at 100. Batteries that all report energies are weighted by them: (10 + 80) / (20 + 80)
  // = 90 percent. Otherwise their capacities are averaged, and a battery reporting nothing is left
  // out.
  for (const Case& c : cases) {
    const auto percent = BatteryPercent(c.batteries);
    ASSERT_EQ(percent.has_value(), c.percent.has_value()) << c.name;
    if (percent) {
      EXPECT_NEAR(*percent, *c.percent, 1e-9) << c.name;
    }
  }
}

// Counts the CPUs a kernel list names: "0-3,5,7-8" is 4 + 1 + 2 = 7. An empty list, a falling
// range, a range without an end, letters, a trailing comma, or a count of 2^32 that does not fit
// in 32 bits give no value. 0-65535 gives 65536.
TEST(CpuListCount, KernelLists) {
  struct Case {
    const char* list;
    std::optional<std::uint32_t> count;
  } cases[] = {
      {"0-3\n", 4},
      {"0", 1},
      {"0-3,5,7-8\n", 7},
      {"0,2,4,6", 4},
      {"", std::nullopt},
      {"\n", std::nullopt},
      {"3-1", std::nullopt},
      {"0-", std::nullopt},
      {"a-b", std::nullopt},
      {"0-3,", std::nullopt},
      {"0-4294967295", std::nullopt},
      {"0-65535", 65536},
  };
  for (const Case& c : cases) EXPECT_EQ(CpuListCount(c.list), c.count) << '"' << c.list << '"';
}

}  // namespace
}  // namespace kesto
