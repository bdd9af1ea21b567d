#include "text/text_util.h"

#include <gtest/gtest.h>

namespace kesto {
namespace {

// Only A-Z fold: the neighbours of the letters ('@' and '`', '[' and '{')
// differ by the same bit and must not be taken for one another, and a
// non-ASCII letter is left as it is, whatever the locale.
TEST(TextUtil, CaseFoldsOnlyAsciiLetters) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {
      {"Ctrl+", "ctrl+", true}, {"clBtnFace", "CLBTNFACE", true},
      {"", "", true},           {"abc", "abd", false},
      {"abc", "ab", false},     {"@", "`", false},
      {"[", "{", false},        {"\xC3\x84", "\xC3\xA4", false},  // Ä and ä
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EqualsNoCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    EXPECT_EQ(EqualsNoCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
    EXPECT_EQ(ToLowerAscii(c.a) == ToLowerAscii(c.b), c.equal) << c.a << " / " << c.b;
  }
  EXPECT_EQ(ToLowerAscii("MiXeD 123 @[\xC3\x84"), "mixed 123 @[\xC3\x84");
}

TEST(TextUtil, PrefixesCompareWithoutCase) {
  struct Case {
    const char* text;
    const char* prefix;
    bool starts;
  } cases[] = {
      {"Shift+A", "shift+", true}, {"0X1F", "0x", true},         {"anything", "", true},
      {"Sh", "shift", false},      {"xShift+", "shift+", false},
  };
  for (const Case& c : cases) EXPECT_EQ(StartsWithNoCase(c.text, c.prefix), c.starts) << c.text << " / " << c.prefix;
}

TEST(TextUtil, TrimsOnlySpacesAndTabsAtTheEnds) {
  struct Case {
    const char* text;
    const char* trimmed;
  } cases[] = {
      {" \tword \t", "word"}, {"a b", "a b"}, {"   ", ""}, {"", ""}, {"\nword\r", "\nword\r"},
  };
  for (const Case& c : cases) EXPECT_EQ(TrimBlanks(c.text), c.trimmed) << '[' << c.text << ']';
}

}  // namespace
}  // namespace kesto
