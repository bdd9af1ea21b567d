/*
 * Turns raw readings of disks, batteries and CPU lists into the figures a gauge shows, with no
 * I/O, so each result depends only on the arguments. Percentages pass through ClampPercent, and a
 * ratio with no positive whole gives nothing rather than dividing by zero.
 */
#include "probes/sensor_arithmetic.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "probes/network_arithmetic.h"
#include "text/integer_text.h"

namespace kesto {
namespace {

constexpr std::uint64_t kHalfOf32BitRange = std::uint64_t{1} << 31;
constexpr std::uint64_t kSectorBytes = 512;

double ClampPercent(double value) { return std::clamp(value, 0.0, 100.0); }

// The negated test also refuses a NaN whole, which a plain full <= 0 would let through.
std::optional<double> Ratio(double now, double full) {
  if (!(full > 0)) return std::nullopt;
  return ClampPercent(now / full * 100.0);
}

}  // namespace

std::optional<double> DiskUsedPercent(const FileSystemSpace& space) {
  // Saturates at 0 when free exceeds total. Example: total 100, free 10, available 5 gives used 90
  // over a whole of 95, about 94.7 percent.
  const std::uint64_t used = space.totalBytes > space.freeBytes ? space.totalBytes - space.freeBytes : 0;
  // In doubles: two sizes near 2^64 bytes would overflow their sum.
  const double whole = static_cast<double>(used) + static_cast<double>(space.availableBytes);
  if (whole <= 0) return std::nullopt;
  return ClampPercent(static_cast<double>(used) / whole * 100.0);
}

std::uint64_t SectorDelta(std::uint64_t previous, std::uint64_t current) {
  const std::uint64_t delta = CounterDelta(previous, current);
  // A small backwards step is not taken as a reset; it keeps whatever CounterDelta gave.
  if (current < previous && delta > kHalfOf32BitRange) return current;
  return delta;
}

std::optional<double> SectorsKiBPerSecond(std::uint64_t sectors, std::uint32_t lastTick, std::uint32_t now) {
  // Saturates at the largest 64-bit value instead of letting sectors × 512 wrap around to a small
  // byte count.
  const std::uint64_t bytes = sectors > std::numeric_limits<std::uint64_t>::max() / kSectorBytes
                                  ? std::numeric_limits<std::uint64_t>::max()
                                  : sectors * kSectorBytes;
  return SpeedKiBPerSecond(ScaledHundredthsOfKiB(bytes), ElapsedTicks(lastTick, now));
}

std::optional<double> BatteryPercent(std::span<const BatteryReading> batteries) {
  if (batteries.empty()) return std::nullopt;
  if (batteries.size() == 1) {
    const BatteryReading& b = batteries.front();
    if (b.capacity) return ClampPercent(*b.capacity);
    if (b.energyNow && b.energyFull) return Ratio(*b.energyNow, *b.energyFull);
    if (b.chargeNow && b.chargeFull) return Ratio(*b.chargeNow, *b.chargeFull);
    return std::nullopt;
  }
  // Summing weighs batteries by size: 30 of 40 and 10 of 60 µWh give 40 of 100, 40 percent, where
  // the mean of their two shares would be about 45.8.
  const auto all = [&](auto has) { return std::all_of(batteries.begin(), batteries.end(), has); };
  if (all([](const BatteryReading& b) { return b.energyNow && b.energyFull; })) {
    double now = 0, full = 0;
    for (const BatteryReading& b : batteries) now += *b.energyNow, full += *b.energyFull;
    return Ratio(now, full);
  }
  if (all([](const BatteryReading& b) { return b.chargeNow && b.chargeFull; })) {
    double now = 0, full = 0;
    for (const BatteryReading& b : batteries) now += *b.chargeNow, full += *b.chargeFull;
    return Ratio(now, full);
  }
  double sum = 0;
  int count = 0;
  // Batteries without a capacity are left out of the mean, not counted as 0.
  for (const BatteryReading& b : batteries)
    if (b.capacity) sum += ClampPercent(*b.capacity), ++count;
  if (count == 0) return std::nullopt;
  return sum / count;
}

std::optional<std::uint32_t> CpuListCount(std::string_view list) {
  while (!list.empty() && (list.back() == '\n' || list.back() == ' ')) list.remove_suffix(1);
  if (list.empty()) return std::nullopt;
  std::uint64_t count = 0;
  for (bool more = true; more;) {
    const auto comma = list.find(',');
    more = comma != std::string_view::npos;
    const std::string_view item = list.substr(0, comma);
    list.remove_prefix(more ? comma + 1 : list.size());
    const auto dash = item.find('-');
    std::uint32_t first = 0;
    if (!ParseWhole(item.substr(0, dash), first)) return std::nullopt;
    std::uint32_t last = first;
    if (dash != std::string_view::npos && !ParseWhole(item.substr(dash + 1), last)) return std::nullopt;
    // Refusing a reversed range first keeps last - first from wrapping. Example: "0-1,4" counts 2
    // + 1 = 3.
    if (last < first || last - first >= kMaxCpuListCount) return std::nullopt;
    count += std::uint64_t{last} - first + 1;
    // Checked after each item, so many small items cannot pass the limit together either.
    if (count > kMaxCpuListCount) return std::nullopt;
  }
  return static_cast<std::uint32_t>(count);
}

}  // namespace kesto
