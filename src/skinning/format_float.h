#pragma once
// Number formatting with picture formats, as the platform formats floats:
//   0    a digit, always written
//   #    a digit, written only when significant
//   .    where the decimal separator goes (the first one counts)
//   ,    anywhere: group the integer digits by thousands
//   "x" 'x'  literal text; any other character is literal as well
//   ;    separates the sections for positive;negative;zero values
// The value is rounded to the decimals the format shows, halves away from
// zero, working from its 18 significant decimal digits. An empty format gives
// the general form with up to 15 significant digits. Exponent formats are not
// supported: their letters are written as literal text.
#include <string>
#include <string_view>

namespace kesto {

struct TFormatSettings {
  char DecimalSeparator = '.';
  char ThousandSeparator = ',';
};

std::string FormatFloat(std::string_view format, double value, const TFormatSettings& settings = {});

}  // namespace kesto
