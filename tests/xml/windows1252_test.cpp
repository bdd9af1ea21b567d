/*
 * Tests Utf8ToWindows1252, which turns UTF-8 bytes into one byte per decoded character, and
 * Windows1252Byte, which maps a code point to its byte in the code page. Characters the page lacks
 * give 191, and malformed input is read leniently instead of being rejected, as the case names
 * spell out.
 */
#include "xml/windows1252.h"

#include <gtest/gtest.h>

namespace kesto {
namespace {

// The lead byte alone fixes the sequence length and continuation bytes are not checked. For C3 29:
// the low five bits of C3 give 3, the low six bits of 29 give 0x29, and (3 << 6) | 0x29 = 0xE9, as
// for C3 A9. Likewise C1 81 gives (1 << 6) | 1 = 0x41, A. A sequence cut short by the end of input
// yields a single 191.
TEST(Utf8ToWindows1252, TranslatesByteSequences) {
  struct Case {
    const char* name;
    std::string utf8;
    std::string expected;
  } cases[] = {
      {"ASCII is copied", "left 10", "left 10"},
      {"é (C3 A9) gives 233", "caf\xC3\xA9", "caf\xE9"},
      {"a Japanese character gives 191", "\xE3\x81\x82", "\xBF"},
      {"Japanese text gives one 191 per character", "\xE6\x97\xA5\xE6\x9C\xAC", "\xBF\xBF"},
      {"the euro sign has position 128", "\xE2\x82\xAC", "\x80"},
      {"left single quote has 145", "\xE2\x80\x98", "\x91"},
      {"Ÿ (U+0178) has 159", "\xC5\xB8", "\x9F"},
      {"U+0081 keeps its unassigned position 129", "\xC2\x81", "\x81"},
      {"U+009D keeps its unassigned position 157", "\xC2\x9D", "\x9D"},
      {"U+0080 has no position (128 is the euro)", "\xC2\x80", "\xBF"},
      {"no-break space U+00A0 gives 160", "\xC2\xA0", "\xA0"},
      {"continuation bits are taken as they come: C3 29 decodes as C3 A9", "\xC3\x29", "\xE9"},
      {"an overlong A (C1 81) gives A", "\xC1\x81", "A"},
      {"a stray continuation byte gives 191 and skips one",
       "a\x80"
       "b",
       "a\xBF"
       "b"},
      {"a 4-byte sequence gives one 191", "\xF0\x9F\x98\x80!", "\xBF!"},
      {"a 2-byte lead at the end gives 191", "a\xC3", "a\xBF"},
      {"a 3-byte lead with one byte left gives one 191", "a\xE3\x81", "a\xBF"},
      {"a 4-byte lead near the end stops at the end", "\xF0\x9F", "\xBF"},
      {"FF announces eight bytes, clipped to the end",
       "\xFF"
       "ab",
       "\xBF"},
      {"a zero byte is copied", std::string("a\0b", 3), std::string("a\0b", 3)},
      {"empty stays empty", "", ""},
  };
  // Each case's name is streamed on failure, so the failing input is identified.
  for (const Case& c : cases) EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.expected) << c.name;
}

// Positions below 0x80 and from 0xA0 up are their own code points; positions 0x80 to 0x9F are
// looked up in high at b - 0x80.
TEST(Windows1252Byte, EveryCharacterOfTheCodePageRoundTrips) {
  // Each of the 256 positions is the image of exactly the character it stands for.
  const unsigned high[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                             0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                             0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
  for (unsigned b = 0; b < 256; ++b) {
    // For b = 0x85 the expected code is high[5]; for b = 0x41 it is 0x41 itself.
    const unsigned code = b >= 0x80 && b < 0xA0 ? high[b - 0x80] : b;
    EXPECT_EQ(Windows1252Byte(code), b) << "position " << b;
  }
  // Code points outside the page, just past it or far above, all give 191.
  EXPECT_EQ(Windows1252Byte(0x3042), 191);
  EXPECT_EQ(Windows1252Byte(0x100), 191);
  EXPECT_EQ(Windows1252Byte(0xFFFF), 191);
}

}  // namespace
}  // namespace kesto
