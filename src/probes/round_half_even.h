#pragma once
// Rounding to the nearest integer with halves going to the even neighbour
// (12.5 -> 12, 18.75 -> 19, 37.5 -> 38), independent of the floating-point
// environment's rounding mode.
#include <cmath>
#include <cstdint>

namespace kesto {

inline std::int64_t RoundHalfEven(double value) {
  const double whole = std::floor(value);
  const double fraction = value - whole;  // exact for every double
  double rounded = whole;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) rounded = whole + 1.0;
  return static_cast<std::int64_t>(rounded);
}

}  // namespace kesto
