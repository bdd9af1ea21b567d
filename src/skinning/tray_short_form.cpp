#include "skinning/tray_short_form.h"

#include <cmath>
#include <string_view>

#include "skinning/format_float.h"

namespace kesto {
namespace {

// The glyph cells a text takes: every character but the point.
int Cells(std::string_view text) {
  int cells = 0;
  for (const char c : text)
    if (c != '.') ++cells;
  return cells;
}

std::string_view Letters(TrayScale scale) {
  switch (scale) {
    case TrayScale::Count: return "KMGTPE";
    case TrayScale::Mebibytes: return "GTPE";
    case TrayScale::KibPerSecond: return "MGTPE";
  }
  return {};
}

double Step(TrayScale scale) { return scale == TrayScale::Count ? 1000.0 : 1024.0; }

// `magnitude` (not negative) with `decimals` decimals, rounded half away
// from zero from its decimal digits, as the skin's meters round.
std::string Fixed(double magnitude, int decimals) {
  static constexpr std::string_view kFormats[] = {"0", "0.0", "0.00", "0.000"};
  return FormatFloat(kFormats[decimals], magnitude);
}

bool AllZero(std::string_view text) { return text.find_first_not_of("0.") == std::string_view::npos; }

}  // namespace

std::string TrayShortForm(double value, int decimals, TrayScale scale) {
  if (!std::isfinite(value)) return "-";
  decimals = decimals < 0 ? 0 : decimals > 3 ? 3 : decimals;
  const bool negative = value < 0;
  const double magnitude = std::fabs(value);
  const int room = negative ? kTrayCells - 1 : kTrayCells;
  // A minus before a value that rounds to zero would say less than nothing.
  auto signed_ = [negative](const std::string& text) { return negative && !AllZero(text) ? "-" + text : text; };

  for (int d = decimals; d >= 0; --d) {
    std::string text = Fixed(magnitude, d);
    if (Cells(text) <= room) return signed_(text);
  }
  // With a letter: one decimal while it fits ("1.2M"), else whole ("23G").
  double scaled = magnitude;
  for (const char letter : Letters(scale)) {
    scaled /= Step(scale);
    for (int d = 1; d >= 0; --d) {
      std::string text = Fixed(scaled, d);
      // "0K" would be no value at all: with a letter, only digits that say something.
      if (Cells(text) <= room - 1 && !AllZero(text)) return signed_(text) + letter;
    }
  }
  return "-";
}

std::string TrayShortForm(long long value, TrayScale scale) {
  // Three cells hold -99 to 999 as they are.
  if (value >= -99 && value <= 999) return std::to_string(value);
  return TrayShortForm(static_cast<double>(value), 0, scale);
}

}  // namespace kesto
