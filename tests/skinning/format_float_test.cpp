#include "skinning/format_float.h"

#include <gtest/gtest.h>

namespace kesto {
namespace {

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

TEST(FormatFloat, SeparatorsComeFromTheSettings) {
  const TFormatSettings german{',', '.'};
  EXPECT_EQ(FormatFloat("#,##0.00", 1234.5, german), "1.234,50");
}

TEST(FormatFloat, NotANumber) {
  EXPECT_EQ(FormatFloat("0", std::numeric_limits<double>::quiet_NaN()), "NAN");
  EXPECT_EQ(FormatFloat("0", -std::numeric_limits<double>::infinity()), "-INF");
}

}  // namespace
}  // namespace kesto
