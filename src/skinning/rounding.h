#pragma once
// The rounding rules of the skin arithmetic. A value that is a ratio of whole
// numbers (a gauge's fill, a graph's point) is rounded from that ratio in
// integers: through a binary fraction, 59 * 100 / 200 may land just beside its
// half and round to the other side.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace kesto {

// To the nearest integer, halves to the even neighbour; saturates at the
// 32-bit range so that absurd inputs stay drawable. NaN gives 0.
inline std::int32_t RoundHalfEven(long double value) {
  if (std::isnan(value)) return 0;
  constexpr long double lo = std::numeric_limits<std::int32_t>::min();
  constexpr long double hi = std::numeric_limits<std::int32_t>::max();
  const long double r = std::nearbyint(value);  // the default mode rounds halves to even
  return static_cast<std::int32_t>(std::clamp(r, lo, hi));
}

// Wide enough for the product of any two 64-bit values.
__extension__ typedef __int128 ExactInt;  // NOLINT(modernize-use-using): __extension__ needs the typedef

// numerator / denominator to the nearest integer, halves to the even
// neighbour, computed exactly; saturates at the 32-bit range as RoundHalfEven
// does. A zero denominator gives 0.
constexpr std::int32_t RoundRatioHalfEven(ExactInt numerator, ExactInt denominator) {
  if (denominator == 0) return 0;
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  ExactInt quotient = numerator / denominator;
  ExactInt remainder = numerator % denominator;  // takes the numerator's sign
  if (remainder < 0) {                           // to the floor: 0 <= remainder < denominator
    quotient -= 1;
    remainder += denominator;
  }
  if (2 * remainder > denominator || (2 * remainder == denominator && quotient % 2 != 0)) quotient += 1;
  constexpr ExactInt lo = std::numeric_limits<std::int32_t>::min();
  constexpr ExactInt hi = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(std::clamp(quotient, lo, hi));
}

// Integer halving toward zero, as the platform's `div 2`.
constexpr std::int32_t HalfTowardZero(std::int32_t v) { return v / 2; }

}  // namespace kesto
