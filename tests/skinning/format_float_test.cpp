/*
 * Tests formatting numbers by picture formats: the 0 and # placeholders, decimals, grouping,
 * quoted and plain literal text, and separate sections for negative and zero values. Rounding is
 * checked against a reference that writes the value to 18 significant digits and rounds half away
 * from zero on that text. Results therefore follow those decimal digits rather than the exact
 * binary value. The separators come from a settings argument, and NaN and infinities get fixed
 * texts.
 */
#include "skinning/format_float.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace kesto {
namespace {

// 1.005 gives 1.00 because its 18-digit text, 1.00499999999999989, lies below the half, while
// 0.125 is exact and rounds up. A value that rounds to zero loses its minus sign, and an empty
// format falls back to the general form.
TEST(FormatFloat, PictureFormats) {
  struct Case {
    const char* name;
    const char* format;
    double value;
    const char* expected;
  } const cases[] = {
      {"59.5 rounds up", "0", 59.5, "60"},
      {"58.5 rounds away from zero", "0", 58.5, "59"},
      {"negative half away from zero", "0", -2.5, "-3"},
      {"two decimals", "0.00", 12.34, "12.34"},
      {"decimals padded", "0.00", 3.5, "3.50"},
      {"nearest of 18 digits, not the binary tail", "0.00", 1.005, "1.00"},
      {"0.125 rounds up", "0.00", 0.125, "0.13"},
      {"resource not available", "0.00", 101, "101.00"},
      {"leading zero kept", "#0.00", 0.5, "0.50"},
      {"optional decimals trimmed", "0.##", 1.5, "1.5"},
      {"optional decimals all gone", "0.##", 2, "2"},
      {"hash alone shows nothing for zero", "#", 0, ""},
      {"minimum integer digits", "000", 7, "007"},
      {"more digits than placeholders", "0", 123456, "123456"},
      {"grouping", "#,##0", 1234567, "1,234,567"},
      {"grouping below a thousand", "#,##0", 999, "999"},
      {"literal text", "0\" KB\"", 12, "12 KB"},
      {"single-quoted literal", "'#'0", 5, "#5"},
      {"unquoted letters are literal", "0x", 4, "4x"},
      {"negative section", "0;(0)", -4, "(4)"},
      {"zero section", "0;-0;\"none\"", 0, "none"},
      {"small negative rounds to zero without sign", "0", -0.2, "0"},
      {"carry into a new digit", "0.0", 9.96, "10.0"},
      {"mail unknown", "0", -1, "-1"},
      {"mail unknown with a decimal", "0.0", -1, "-1.0"},
      {"empty format is the general form", "", 12.5, "12.5"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFloat(c.format, c.value), c.expected) << c.name;
}

// What "0.000" shows is |value| written to 18 significant digits by printf,
// then rounded half away from zero at the last decimal by that text: checked
// over values meters show (speeds, sizes, percentages) and far beyond them,
// values at halves, ties at the 18th digit, and the ends of every range.
std::string Reference(double value, int decimals) {
  char buffer[64];
  // %.17e gives one digit before the point and 17 after, 18 significant digits in all, followed by
  // the exponent.
  std::snprintf(buffer, sizeof buffer, "%.17e", std::fabs(value));
  std::string digits;
  const char* p = buffer;
  for (; *p != 'e'; ++p)
    if (*p != '.') digits.push_back(*p);
  // One more than the exponent is the count of digits before the point: 3 for 1.23e+02, and -3 for
  // 5e-04, which leaves zeros between the point and the first digit.
  const int point = std::atoi(p + 1) + 1;  // digits before the decimal point
  // Integer digits then `decimals` fraction digits, as one number.
  const auto digitAt = [&](long i) { return i >= 0 && i < long(digits.size()) ? digits[std::size_t(i)] - '0' : 0; };
  std::string scaled;
  // Starting at point when it is negative covers the leading zeros. For 0.0005 with 3 decimals the
  // loop takes positions -3 to -1, giving "000". The digit at position 0 is 5, so rounding makes
  // "001" and the result is 0.001.
  for (long i = std::min(0, point); i < point + decimals; ++i) scaled.push_back(char('0' + digitAt(i)));
  if (digitAt(point + decimals) >= 5) {
    long i = long(scaled.size()) - 1;
    // Rounding up turns trailing 9s into 0s and adds one to the first other digit. If every digit
    // was 9, a 1 is put in front, as "99" from 9.96 with one decimal becomes "100", shown as 10.0.
    for (; i >= 0 && scaled[std::size_t(i)] == '9'; --i) scaled[std::size_t(i)] = '0';
    if (i < 0)
      scaled.insert(scaled.begin(), '1');
    else
      ++scaled[std::size_t(i)];
  }
  std::string whole = scaled.substr(0, scaled.size() - std::size_t(decimals));
  // Leading zeros of the integer part are removed, and an integer part left empty becomes 0.
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
  if (whole.empty()) whole = "0";
  std::string text = whole + (decimals > 0 ? "." + scaled.substr(scaled.size() - std::size_t(decimals)) : "");
  // A result made only of zeros and the point gets no minus sign, so -0.2 with no decimals shows
  // 0.
  const bool zero = text.find_first_not_of("0.") == std::string::npos;
  return (value < 0 && !zero ? "-" : "") + text;
}

TEST(FormatFloat, DecimalsAsPrintfsEighteenDigitsRoundedHalfUp) {
  std::vector<double> values = {0.05,
                                0.15,
                                0.25,
                                0.35,
                                1.005,
                                2.675,
                                1.0005,
                                0.0015,
                                0.00049999999999999,
                                0.001,
                                0.000999999,
                                99999999999999.99,
                                100000000000000.5,
                                1e14,
                                9.995,
                                0.995,
                                1e-3,
                                1e-4,
                                123456789.123456789,
                                4.35,
                                8.345,
                                1.45,
                                0.0449999999999999};
  // A fixed seed gives the same values on every run, so a failure can be repeated.
  std::mt19937_64 random(20261213);
  // Exponents from -6 to 17 spread magnitudes from a millionth to nearly 1e17, and every other
  // value is negative.
  std::uniform_real_distribution<double> exponent(-6, 17);
  for (int i = 0; i < 20000; ++i) {
    const double value = std::pow(10.0, exponent(random)) * (i % 2 ? -1 : 1);
    values.push_back(value);
    // Halves and ties at the 18th digit: few binary digits, many decimals.
    values.push_back(std::ldexp(std::floor(value), -int(random() % 40)));
    // Adds half of the third decimal to a value already rounded to three decimals, to land on or
    // near ties at that place.
    values.push_back(std::round(value * 1000) / 1000 + 0.0005);
    // The neighbouring double toward zero checks a value just below each random one in magnitude.
    values.push_back(std::nextafter(value, 0.0));
  }
  for (const double value : values)
    for (int decimals = 0; decimals <= 5; ++decimals) {
      const std::string format = decimals == 0 ? "0" : "0." + std::string(std::size_t(decimals), '0');
      // ASSERT stops at the first mismatch, which keeps the output short over about 80,000 values
      // in six formats. hexfloat shows the exact double that failed.
      ASSERT_EQ(FormatFloat(format, value), Reference(value, decimals)) << format << " of " << std::hexfloat << value;
    }
}

TEST(FormatFloat, SeparatorsComeFromTheSettings) {
  // The expected 1.234,50 shows the first field is the decimal separator and the second the
  // grouping one.
  const TFormatSettings german{',', '.'};
  EXPECT_EQ(FormatFloat("#,##0.00", 1234.5, german), "1.234,50");
}

TEST(FormatFloat, NotANumber) {
  // NaN and infinities ignore the format and are written in capitals, with the sign kept for
  // negative infinity.
  EXPECT_EQ(FormatFloat("0", std::numeric_limits<double>::quiet_NaN()), "NAN");
  EXPECT_EQ(FormatFloat("0", -std::numeric_limits<double>::infinity()), "-INF");
}

}  // namespace
}  // namespace kesto
