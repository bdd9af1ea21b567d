/*
 * Checks the pure arithmetic under the network monitor with tables of cases. CounterDelta turns
 * two counter readings into bytes moved, across 32-bit and 64-bit wraps and resets.
 * ScaledHundredthsOfKiB, ElapsedTicks and SpeedKiBPerSecond chain into a speed in KiB/s rounded to
 * hundredths. FormatIpAddress and AddressSortKey print and order addresses, and DeviceEntryText
 * trims interface descriptions.
 */
#include "probes/network_arithmetic.h"

#include <gtest/gtest.h>

#include <limits>

#include "probes/network_monitor.h"

namespace kesto {
namespace {

// 2^32, the point where a 32-bit counter wraps to zero.
constexpr std::uint64_t k2To32 = std::uint64_t{1} << 32;

TEST(CounterDelta, ForwardWrappedAndReset) {
  struct Case {
    const char* name;
    std::uint64_t previous, current, delta;
  } cases[] = {
      {"moves forward", 1000, 2536, 1536},
      {"stands still", 77, 77, 0},
      {"32-bit counter wrapped", 4294967000u, 1000, 1296},
      {"32-bit counter wrapped from its top", 0xFFFFFFFFu, 0, 1},
      {"64-bit counter passes 2^32 forward", 4294967000u, k2To32 + 1000, 1296},
      {"64-bit counter moves forward high up", 5'000'000'000'000ull, 5'000'000'002'048ull, 2048},
      {"64-bit counter wrapped", std::numeric_limits<std::uint64_t>::max() - 99, 100, 200},
      {"64-bit counter reset counts from zero", 10'000'000'000ull, 4096, 4096},
      {"64-bit counter reset to zero", k2To32, 0, 0},
  };
  // Wrap example: 2^32 - 4294967000 leaves 296 bytes to the top, and adding the 1000 counted after
  // it gives 1296. A current value below a previous value that is above 2^32 cannot be a 32-bit
  // wrap, so it counts from zero.
  for (const Case& c : cases) EXPECT_EQ(CounterDelta(c.previous, c.current), c.delta) << c.name;
}

TEST(SpeedArithmetic, HundredthsElapsedAndSpeed) {
  struct Case {
    const char* name;
    std::uint64_t bytes;
    std::uint32_t lastTick, now;
    double speed;
  } cases[] = {
      {"750 KiB/s: 1 536 000 bytes over 2000 ms", 1'536'000, 10'000, 12'000, 750.0},
      {"the wrapped 1296 bytes over 1 s", 1296, 0, 1000, 1.27},  // 126.5625 -> 127 hundredths
      {"12.5 hundredths round down to even", 128, 0, 1000, 0.12},
      {"37.5 hundredths round up to even", 384, 0, 1000, 0.38},
      {"nothing moved", 0, 5, 1005, 0.0},
      {"tick count wrapped between samples", 524'288, 0xFFFFFF00u, 0x100u, 1000.0},
      {"last tick ahead of now still gives a positive speed", 1'536'000, 12'000, 10'000, 750.0},
  };
  for (const Case& c : cases) {
    // 1,536,000 bytes is 1,500,000 hundredths of KiB, and ticks 10,000 to 12,000 give -2000; the
    // speed uses the gap's size, so the result is 750. With the tick wrap, 0xFFFFFF00 to 0x100 is
    // 512 ticks and 524,288 bytes is 512 KiB, so the result is 1000.
    const auto speed = SpeedKiBPerSecond(ScaledHundredthsOfKiB(c.bytes), ElapsedTicks(c.lastTick, c.now));
    ASSERT_TRUE(speed.has_value()) << c.name;
    EXPECT_DOUBLE_EQ(*speed, c.speed) << c.name;
  }
  EXPECT_EQ(ScaledHundredthsOfKiB(1'536'000), 1'500'000);
  EXPECT_EQ(ElapsedTicks(10'000, 12'000), -2000);
  // Zero elapsed ticks yield no speed at all.
  EXPECT_FALSE(SpeedKiBPerSecond(1'500'000, 0).has_value());
  // The largest difference stays defined (no signed overflow).
  EXPECT_GT(ScaledHundredthsOfKiB(std::numeric_limits<std::uint64_t>::max()), 0);
}

TEST(FormatIpAddress, AlwaysFifteenCharacters) {
  // Packs the four octets with the first one in the lowest byte.
  auto addr = [](unsigned a, unsigned b, unsigned c, unsigned d) { return a | b << 8 | c << 16 | d << 24; };
  struct Case {
    const char* name;
    std::uint32_t dwAddr;
    const char* text;
  } cases[] = {
      {"192.168.1.10", addr(192, 168, 1, 10), "192.168.  1. 10"},
      {"10.0.0.5", addr(10, 0, 0, 5), " 10.  0.  0.  5"},
      {"0.0.0.0", 0, "  0.  0.  0.  0"},
      {"255.255.255.255", 0xFFFFFFFFu, "255.255.255.255"},
      {"127.0.0.1", addr(127, 0, 0, 1), "127.  0.  0.  1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatIpAddress(c.dwAddr), c.text) << c.name;
    EXPECT_EQ(FormatIpAddress(c.dwAddr).size(), 15u) << c.name;
  }
  EXPECT_LT(AddressSortKey(addr(9, 255, 255, 255)), AddressSortKey(addr(10, 0, 0, 0)));
  EXPECT_LT(AddressSortKey(addr(10, 0, 0, 5)), AddressSortKey(addr(10, 0, 1, 0)));
}

TEST(DeviceEntryText, TrimsBlanksAndControlCharacters) {
  struct Case {
    const char* name;
    std::string description, text;
  } cases[] = {
      {"plain", "eth0", "eth0"},
      {"blanks around, zero at the end", std::string("  Realtek PCI NIC \0", 19), "Realtek PCI NIC"},
      {"tabs and line ends", "\t\r\nwlan0\n", "wlan0"},
      {"inner blanks stay", " Intel  Ethernet ", "Intel  Ethernet"},
      {"only blanks", " \t ", ""},
      {"non-ASCII kept", " ネットワーク ", "ネットワーク"},
  };
  // The trailing NUL in the second case counts as a control character and is removed along with
  // the blanks.
  for (const Case& c : cases) EXPECT_EQ(DeviceEntryText(c.description), c.text) << c.name;
}

}  // namespace
}  // namespace kesto
