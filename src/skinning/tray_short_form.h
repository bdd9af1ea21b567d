#pragma once
// The tray number in the room the 16 x 16 icon has: three glyphs (digits, a
// unit letter, a minus) and one point between them. A value that does not
// fit its full form first loses decimals ("22.81" gives "22.8"), then takes
// a unit letter and is rounded in that unit ("2281" MiB gives "2.2G"); it
// never loses digits from its front or end.
#include <string>

namespace kesto {

// Glyphs that take a cell of their own; a point takes none.
constexpr int kTrayCells = 3;

// What the number counts, which says how its unit letters step.
enum class TrayScale {
  Count,         // things (mails, percent): K, M, G, T, P, E, each 1000 times the last
  Mebibytes,     // memory in MiB: G, T, P, E, each 1024 times the last
  KibPerSecond,  // speeds in KiB/s: M, G, T, P, E, each 1024 times the last
};

// The shortest correct form of `value` with at most `decimals` decimals
// (rounded half away from zero) in kTrayCells cells. A value no form can
// show (NaN, infinite, beyond the largest letter) gives "-", as a value that
// is not known does.
std::string TrayShortForm(double value, int decimals, TrayScale scale);

// The form for a whole number, without going through floating point for
// the numbers that fit (the CPU figure is made every refresh).
std::string TrayShortForm(long long value, TrayScale scale);

}  // namespace kesto
