#pragma once
// The rounding rules of the skin arithmetic. Values are computed in the
// platform's extended precision (long double), so that halves come out as the
// drawing rules expect them.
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

// Integer halving toward zero, as the platform's `div 2`.
constexpr std::int32_t HalfTowardZero(std::int32_t v) { return v / 2; }

}  // namespace kesto
