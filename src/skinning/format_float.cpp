#include "skinning/format_float.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

namespace kesto {
namespace {

// One section of a format, split into its parts.
struct Section {
  std::string_view text;
  int intPlaceholders = 0;  // '0' and '#' before the decimal point
  int minIntDigits = 0;     // placeholders from the first '0' to the point
  int decimals = 0;         // placeholders after the point
  int minDecimals = 0;      // up to and including the last '0' after the point
  bool thousands = false;
};

// The sections of a format, at most three (positive, negative, zero): kept
// in place, as meters format their values every refresh.
class Sections {
 public:
  std::size_t size() const { return count_; }
  std::string_view operator[](std::size_t i) const { return text_[i]; }
  void push_back(std::string_view section) { text_[count_++] = section; }

 private:
  std::array<std::string_view, 3> text_;
  std::size_t count_ = 0;
};

Sections SplitSections(std::string_view format) {
  Sections sections;
  std::size_t start = 0;
  char quote = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ';' && sections.size() < 2) {
      sections.push_back(format.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(format.substr(start));
  return sections;
}

Section Analyse(std::string_view text) {
  Section s;
  s.text = text;
  bool afterPoint = false;
  bool seenZero = false;
  char quote = 0;
  for (const char c : text) {
    if (quote != 0) {
      if (c == quote) quote = 0;
      continue;
    }
    switch (c) {
      case '"':
      case '\'': quote = c; break;
      case '.': afterPoint = true; break;
      case ',': s.thousands = true; break;
      case '0':
      case '#':
        if (afterPoint) {
          ++s.decimals;
          if (c == '0') s.minDecimals = s.decimals;
        } else {
          ++s.intPlaceholders;
          if (c == '0') seenZero = true;
          if (seenZero) ++s.minIntDigits;
        }
        break;
      default: break;
    }
  }
  return s;
}

// |value| rounded to `decimals` places, halves away from zero, as integer and
// fraction digit strings. The integer part has no leading zeros ("" for 0).
struct Digits {
  std::string integer;
  std::string fraction;  // exactly `decimals` digits
  bool IsZero() const { return integer.empty() && fraction.find_first_not_of('0') == std::string::npos; }
};

__extension__ typedef unsigned __int128 Wide;  // NOLINT(modernize-use-using): __extension__ needs the typedef

constexpr Wide PowerOfTen(int n) {
  Wide p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// `scaled` (below 10^18 times 10^decimals) as integer and fraction digits.
Digits SplitScaled(std::uint64_t scaled, int decimals) {
  Digits out;
  const auto unit = static_cast<std::uint64_t>(PowerOfTen(decimals));
  if (scaled / unit != 0) out.integer = std::to_string(scaled / unit);
  if (decimals == 0) return out;
  const std::string fraction = std::to_string(scaled % unit);
  out.fraction.assign(std::size_t(decimals) - fraction.size(), '0');
  out.fraction += fraction;
  return out;
}

// The same rounding as below, in exact integer arithmetic, for the values
// meters show: from 0.001 to 10^14, with up to four decimals. A double there
// is m * 2^e with e >= -62, so |value| * 10^22 is m * 5^22 (below 2^105)
// shifted by at most 62 places: its integer part fits in 128 bits and holds
// every digit that matters. Formatting with the general conversion below
// reads large tables, which cost more than the whole refresh once the cache
// has forgotten them.
std::optional<Digits> RoundToDecimalsExactly(double magnitude, int decimals) {
  constexpr int kScale = 22;
  if (!(magnitude >= 1e-3 && magnitude < 1e14) || decimals < 0 || decimals > 4) return std::nullopt;
  int exponent = 0;
  const double mantissa = std::frexp(magnitude, &exponent);  // magnitude = mantissa * 2^exponent
  const auto m = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
  const int shift = exponent - 53 + kScale;  // magnitude * 10^22 = m * 5^22 * 2^shift
  const Wide product = Wide{m} * static_cast<Wide>(PowerOfTen(kScale) >> kScale);
  Wide whole = 0;
  bool beyond = false;  // a nonzero remainder below the integer part
  if (shift >= 0) {
    whole = product << shift;
  } else {
    whole = product >> -shift;
    beyond = (product & ((Wide{1} << -shift) - 1)) != 0;
  }
  // 18 significant digits, correctly rounded, ties to even.
  int digits = 0;
  for (Wide w = whole; w != 0; w /= 10) ++digits;
  const int cut = digits - 18;  // at least 2: whole is 10^19 or more
  const Wide unit = PowerOfTen(cut);
  Wide kept = whole / unit;
  const Wide rest = whole % unit;
  const Wide half = unit / 2;
  if (rest > half || (rest == half && (beyond || (kept & 1) != 0))) ++kept;
  // Then halves away from zero at the last decimal, judged by the first
  // digit dropped, as below.
  const int dropped = kScale - decimals - cut;
  Wide scaled = 0;
  if (dropped <= 0) {
    scaled = kept * PowerOfTen(-dropped);
  } else {
    scaled = kept / PowerOfTen(dropped);
    if ((kept / PowerOfTen(dropped - 1)) % 10 >= 5) ++scaled;
  }
  return SplitScaled(static_cast<std::uint64_t>(scaled), decimals);
}

Digits RoundToDecimals(double value, int decimals) {
  // A whole number below 2^53 is exact in binary and in its digits: no
  // rounding can change it. Percentages and counts, most meters' values, take
  // this way.
  const double magnitude = std::fabs(value);
  if (magnitude < 9007199254740992.0 && magnitude == std::floor(magnitude)) {
    Digits out;
    if (magnitude != 0.0) out.integer = std::to_string(static_cast<std::uint64_t>(magnitude));
    out.fraction.assign(static_cast<std::size_t>(std::max(decimals, 0)), '0');
    return out;
  }
  if (std::optional<Digits> exact = RoundToDecimalsExactly(magnitude, decimals)) return std::move(*exact);
  // 18 significant digits, correctly rounded: the same text as printf's
  // "%.17e" without the cost of the locale-aware printf machinery.
  char buffer[64];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer - 1, std::fabs(value), std::chars_format::scientific, 17);
  *written.ptr = '\0';
  // buffer: d.ddddddddddddddddde[+-]XX
  std::string digits;
  const char* p = buffer;
  for (; *p != 'e' && *p != '\0'; ++p) {
    if (*p >= '0' && *p <= '9') digits.push_back(*p);
  }
  int exponent = (*p == 'e') ? std::atoi(p + 1) : 0;
  if (digits.find_first_not_of('0') == std::string::npos) {
    digits = "0";
    exponent = 0;
  }
  int pointPos = exponent + 1;  // digits before the decimal point

  const long keep = long(pointPos) + decimals;  // significant digits that survive
  if (keep < 0) {
    digits = "0";
    pointPos = 1;
  } else if (keep < long(digits.size())) {
    const bool up = digits[std::size_t(keep)] >= '5';
    digits.resize(std::size_t(keep));
    if (up) {
      long i = keep - 1;
      for (; i >= 0; --i) {
        if (digits[std::size_t(i)] == '9') {
          digits[std::size_t(i)] = '0';
        } else {
          ++digits[std::size_t(i)];
          break;
        }
      }
      if (i < 0) {
        digits.insert(digits.begin(), '1');
        ++pointPos;
      }
    }
    if (digits.empty()) {
      digits = "0";
      pointPos = 1;
    }
  }

  Digits out;
  for (int i = 0; i < pointPos; ++i) {
    out.integer.push_back(i < int(digits.size()) ? digits[std::size_t(i)] : '0');
  }
  for (int i = 0; i < decimals; ++i) {
    const int index = pointPos + i;
    out.fraction.push_back(index >= 0 && index < int(digits.size()) ? digits[std::size_t(index)] : '0');
  }
  const auto firstSignificant = out.integer.find_first_not_of('0');
  out.integer.erase(0, firstSignificant == std::string::npos ? out.integer.size() : firstSignificant);
  return out;
}

std::string General(double value, const TFormatSettings& settings) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15G", value);
  std::string text(buffer);
  for (char& c : text) {
    if (c == '.') c = settings.DecimalSeparator;
  }
  return text;
}

std::string Apply(const Section& s, const Digits& d, bool negative, const TFormatSettings& settings) {
  std::string integer = d.integer;
  if (int(integer.size()) < s.minIntDigits) integer.insert(0, std::size_t(s.minIntDigits) - integer.size(), '0');
  std::string fraction = d.fraction;
  while (int(fraction.size()) > s.minDecimals && fraction.back() == '0') fraction.pop_back();

  const int n = int(integer.size());
  std::string out;
  if (negative) out.push_back('-');

  auto emitIntegerDigit = [&](int p) {
    out.push_back(integer[std::size_t(p)]);
    const int remaining = n - 1 - p;
    if (s.thousands && remaining > 0 && remaining % 3 == 0) out.push_back(settings.ThousandSeparator);
  };
  // Integer digits are right-aligned over the placeholders; digits beyond them
  // all go to the first placeholder.
  int intIndex = 0;
  int fracIndex = 0;
  bool afterPoint = false;
  bool integerDone = false;
  auto flushRemainingInteger = [&]() {
    if (integerDone) return;
    integerDone = true;
    for (int p = 0; p < n; ++p) emitIntegerDigit(p);
  };

  char quote = 0;
  for (const char c : s.text) {
    if (quote != 0) {
      if (c == quote) {
        quote = 0;
      } else {
        out.push_back(c);
      }
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
    } else if ((c == '0' || c == '#') && !afterPoint) {
      const int first = intIndex - (s.intPlaceholders - n);  // digit for this placeholder
      if (intIndex == 0) {
        for (int p = 0; p <= first && p < n; ++p) emitIntegerDigit(p);
      } else if (first >= 0 && first < n) {
        emitIntegerDigit(first);
      }
      ++intIndex;
      if (intIndex == s.intPlaceholders) integerDone = true;
    } else if ((c == '0' || c == '#') && afterPoint) {
      if (fracIndex < int(fraction.size())) out.push_back(fraction[std::size_t(fracIndex)]);
      ++fracIndex;
    } else if (c == '.') {
      if (!afterPoint) {
        if (s.intPlaceholders == 0) flushRemainingInteger();
        afterPoint = true;
        if (!fraction.empty()) out.push_back(settings.DecimalSeparator);
      }
    } else if (c == ',') {
      // grouping flag only
    } else {
      out.push_back(c);
    }
  }
  if (s.intPlaceholders == 0 && (s.decimals > 0 || afterPoint)) flushRemainingInteger();
  return out;
}

}  // namespace

std::string FormatFloat(std::string_view format, double value, const TFormatSettings& settings) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  if (format.empty()) return General(value, settings);

  const auto sections = SplitSections(format);
  Section section = Analyse(sections[0]);
  bool negative = value < 0;
  Digits digits = RoundToDecimals(value, section.decimals);

  if (negative && sections.size() >= 2 && !sections[1].empty()) {
    section = Analyse(sections[1]);
    digits = RoundToDecimals(value, section.decimals);
    negative = false;  // the section writes its own sign, if any
  }
  if (digits.IsZero()) {
    negative = false;
    if (sections.size() >= 3 && !sections[2].empty()) {
      section = Analyse(sections[2]);
      digits = RoundToDecimals(value, section.decimals);
    }
  }
  return Apply(section, digits, negative, settings);
}

}  // namespace kesto
