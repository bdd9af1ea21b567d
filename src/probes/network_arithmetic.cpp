#include "probes/network_arithmetic.h"

#include <cmath>
#include <limits>

#include "probes/round_half_even.h"

namespace kesto {
namespace {

constexpr std::uint64_t kLargest32BitCount = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint64_t kHalfOf64BitRange = std::uint64_t{1} << 63;

// Blanks and control characters, the way a description is trimmed.
bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= ' ' || c == '\x7f'; }

}  // namespace

std::uint64_t CounterDelta(std::uint64_t previous, std::uint64_t current) {
  if (current >= previous) return current - previous;
  if (previous <= kLargest32BitCount)
    return static_cast<std::uint32_t>(static_cast<std::uint32_t>(current) - static_cast<std::uint32_t>(previous));
  const std::uint64_t modular = current - previous;
  return modular > kHalfOf64BitRange ? current : modular;
}

std::int64_t ScaledHundredthsOfKiB(std::uint64_t bytes) {
  // At most 2^64 / 1024 * 100 hundredths (about 1.8e18): their tenfold would
  // overflow 64 bits only for differences above 2^63 bytes, which CounterDelta
  // never gives; the clamp keeps the step defined for any input.
  const std::int64_t hundredths = RoundHalfEven(static_cast<double>(bytes) / 1024.0 * 100.0);
  constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 10;
  return (hundredths > kLimit ? kLimit : hundredths) * 10;
}

std::int32_t ElapsedTicks(std::uint32_t lastTick, std::uint32_t now) {
  return static_cast<std::int32_t>(lastTick - now);
}

std::optional<double> SpeedKiBPerSecond(std::int64_t scaled, std::int32_t elapsed) {
  if (elapsed == 0) return std::nullopt;
  return std::fabs(static_cast<double>(scaled) / static_cast<double>(elapsed));
}

std::string DeviceEntryText(const std::string& description) {
  std::size_t begin = 0;
  std::size_t end = description.size();
  while (begin < end && IsTrimmed(description[begin])) ++begin;
  while (end > begin && IsTrimmed(description[end - 1])) --end;
  return description.substr(begin, end - begin);
}

}  // namespace kesto
