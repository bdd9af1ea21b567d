#include "text/integer_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace kesto {
namespace {

constexpr std::nullopt_t no = std::nullopt;

// The same text through every form the program reads integers in: the plain
// digits of the command line and the edit boxes, the skin's numbers and the
// settings file's values.
TEST(IntegerText, EachFormAcceptsItsOwnNumbers) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> plain, skin, settings;
  } cases[] = {
      {"0", 0, 0, 0},
      {"007", 7, 7, 7},
      {"-1", -1, -1, -1},
      {"+5", no, 5, 5},
      {"2147483647", INT32_MAX, INT32_MAX, INT32_MAX},
      {"-2147483648", INT32_MIN, INT32_MIN, INT32_MIN},
      {"2147483648", no, no, no},
      {"-2147483649", no, no, no},
      {"99999999999999999999", no, no, no},
      {"$10", no, 16, 16},
      {"$ff", no, 255, 255},
      {"$FFFFFFFF", no, -1, -1},
      {"$100000000", no, no, no},
      {"-$10", no, -16, -16},
      {"-$80000000", no, INT32_MIN, INT32_MIN},
      {"-$80000001", no, no, INT32_MAX},
      {"-$FFFFFFFF", no, no, 1},
      {"0x1f", no, no, 31},
      {"0X1F", no, no, 31},
      {"-0x10", no, no, -16},
      {"0x", no, no, no},
      {"$", no, no, no},
      {"-", no, no, no},
      {"", no, no, no},
      {" 1", no, no, no},
      {"1 ", no, no, no},
      {"12a", no, no, no},
      {"1.5", no, no, no},
      {"--5", no, no, no},
      {"+-5", no, no, no},
      {"-+5", no, no, no},
      {"$-5", no, no, no},
      {"$0x10", no, no, no},
      {"\xEF\xBC\x91", no, no, no},  // a full-width 1
  };
  for (const Case& c : cases) {
    std::int32_t plain = 0;
    EXPECT_EQ(ParseWhole(c.text, plain) ? std::optional(plain) : std::nullopt, c.plain) << c.text;
    EXPECT_EQ(ParseSignedInt32(c.text, {}), c.skin) << c.text;
    EXPECT_EQ(ParseSignedInt32(c.text, {.zeroXHex = true, .negativeHexWraps = true}), c.settings) << c.text;
  }
}

// The kernel's tables and the ports: unsigned fields in either base, where a
// sign or a prefix is never part of the number.
TEST(IntegerText, UnsignedFieldsTakeOnlyDigitsOfTheirBaseAndRange) {
  struct Case {
    const char* text;
    int base;
    std::optional<std::uint16_t> value;
  } cases[] = {
      {"65535", 10, 65535}, {"65536", 10, no}, {"0016", 16, 0x16}, {"ffFF", 16, 0xFFFF}, {"10000", 16, no},
      {"-1", 10, no},       {"+1", 10, no},    {"0x10", 16, no},   {"1f", 10, no},       {"", 16, no},
  };
  for (const Case& c : cases) {
    std::uint16_t value = 4321;
    const bool parsed = ParseWhole(c.text, value, c.base);
    EXPECT_EQ(parsed ? std::optional(value) : std::nullopt, c.value) << c.text << " base " << c.base;
    if (!parsed) {
      EXPECT_EQ(value, 4321) << c.text << ": a refused text leaves the value as it was";
    }
  }
}

}  // namespace
}  // namespace kesto
