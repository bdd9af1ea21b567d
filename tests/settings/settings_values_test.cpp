/*
 * Tests the conversions between settings text and values. Integers are parsed strictly, with a
 * leading $ read as hexadecimal. Flags count only the exact texts "1" and "0". Colours are written
 * by name where one exists and as $ with hex digits otherwise. Hot keys are written with their
 * prefixes in a fixed order and read in any order or case, and refresh intervals have a floor.
 * Most tests run a table through the function under test and attach the input to each assertion,
 * so a failure names its case.
 */
#include "settings/settings_values.h"
#include "support/ui_language_pin.h"

#include <gtest/gtest.h>

namespace kesto {
namespace {

// The good cases show that a sign, leading zeros and both ends of the 32-bit range are accepted.
// $-hex is read as a 32-bit pattern, so "$FFFFFFFF" wraps to -1, and "0x1f" also gives 31.
TEST(IntFromText, AcceptsIntegersOnly) {
  struct Case {
    const char* text;
    std::int32_t value;
  } good[] = {
      {"0", 0},    {"2000", 2000},    {"-1", -1},   {"+5", 5}, {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN},
      {"$10", 16}, {"$FFFFFFFF", -1}, {"0x1f", 31}, {"007", 7}};
  for (const Case& c : good) EXPECT_EQ(IntFromText(c.text), c.value) << c.text;
  // The bad cases pin the rejections: empty or sign-only text, trailing letters, a decimal point,
  // a leading space, one past either end of the range, a bare $, nine hex digits (more than 32
  // bits) and a full-width digit.
  const char* bad[] = {"", "-", "abc", "12a", "1.5", " 1", "2147483648", "-2147483649", "$", "$123456789", "１"};
  for (const char* text : bad) EXPECT_THROW(IntFromText(text), EConvertError) << text;
}

TEST(IntFromText, MessageQuotesTheText) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  try {
    IntFromText("abc");
    // FAIL() is reached only if no exception is thrown, so a parse that wrongly succeeds fails the
    // test instead of passing silently.
    FAIL();
  } catch (const EConvertError& error) {
    // The whole message is compared, so any change to its wording or to the quoting of the input
    // fails here.
    EXPECT_EQ(std::string(error.what()), "'abc' は有効な整数値ではありません");
  }
}

// The two readers disagree on every text except "1" and "0". FlagOn is true only for exactly "1",
// and FlagNotOff is false only for exactly "0", so "yes", "true", "01" and empty text leave each
// flag at its default.
TEST(Flags, OnlyTheExactTextCounts) {
  struct Case {
    const char* text;
    bool snapOn;       // a flag that is off unless "1"
    bool alwaysOnTop;  // the flag that is on unless "0"
  } cases[] = {{"1", true, true}, {"0", false, false}, {"yes", false, true},
               {"", false, true}, {"01", false, true}, {"true", false, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(FlagOn(c.text), c.snapOn) << c.text;
    EXPECT_EQ(FlagNotOff(c.text), c.alwaysOnTop) << c.text;
  }
}

// Each row is checked both ways, so the table also proves the round trip. For example RGBColor(0,
// 255, 128) has no name and is written $0080FF00, with the blue byte highest. 0x80000018 has a
// name but 0x80000019 does not.
TEST(ColorText, NamesFirstElseHex) {
  struct Case {
    TColor color;
    const char* text;
  } cases[] = {
      {RGBColor(255, 0, 0), "clRed"},
      {RGBColor(0, 0, 255), "clBlue"},
      {RGBColor(0, 255, 128), "$0080FF00"},
      {RGBColor(255, 0, 255), "clFuchsia"},
      {RGBColor(192, 192, 192), "clSilver"},
      {0x80000000u, "clScrollBar"},
      {0x80000018u, "clInfoBk"},
      {0x80000019u, "$80000019"},
      {clNone, "clNone"},
      {0x00ABCDEFu, "$00ABCDEF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColorToSettingText(c.color), c.text);
    EXPECT_EQ(ColorFromSettingText(c.text), c.color) << c.text;
  }
}

// Reading is looser than writing: names match in any case, and plain integers are accepted. 255 is
// red because red is the lowest byte, and $00ff0000 is blue. A known name followed by extra
// letters is rejected rather than matched in part.
TEST(ColorText, ReadingAcceptsAnyCaseAndIntegers) {
  EXPECT_EQ(ColorFromSettingText("CLRED"), RGBColor(255, 0, 0));
  EXPECT_EQ(ColorFromSettingText("clbtnface"), 0x8000000Fu);
  EXPECT_EQ(ColorFromSettingText("255"), RGBColor(255, 0, 0));
  EXPECT_EQ(ColorFromSettingText("$00ff0000"), RGBColor(0, 0, 255));
  EXPECT_THROW(ColorFromSettingText("clReddish"), EConvertError);
}

// Prefixes are written as Shift, Ctrl, Alt, Super in that order. A key without a short name, such
// as number-pad * or Caps Lock, makes the whole text empty, and so does 0.
TEST(HotKeyText, WritesPrefixesInTheirOrder) {
  struct Case {
    ShortCut shortCut;
    const char* text;
  } cases[] = {
      {scCtrl | scAlt | 'W', "Ctrl+Alt+W"},
      {scShift | scCtrl | scAlt | 'A', "Shift+Ctrl+Alt+A"},
      {scShift | 0x70, "Shift+F1"},
      {scCtrl | 0x87, "Ctrl+F24"},
      {scAlt | 0x21, "Alt+PgUp"},
      {scCtrl | 0x08, "Ctrl+BkSp"},
      {scCtrl | 0x2E, "Ctrl+Del"},
      {scCtrl | 0x65, "Ctrl+5"},  // number-pad 5 is written as the digit
      {scCtrl | scSuper | 'M', "Ctrl+Super+M"},
      {scShift | scCtrl | scAlt | scSuper | 0x78, "Shift+Ctrl+Alt+Super+F9"},
      {vkSuper, "Super"},
      {0x2C, "Print"},
      {scCtrl | 0xBA, "Ctrl+;"},
      {'Q', "Q"},
      {scCtrl | 0x6A, ""},  // number-pad "*" has a longer name: no text
      {scCtrl | 0x14, ""},  // Caps Lock has no one-character name
      {0, ""},
  };
  // The shortcut is printed in hex on failure so the modifier bits and the key code can be told
  // apart.
  for (const Case& c : cases) EXPECT_EQ(ShortCutToText(c.shortCut), c.text) << std::hex << c.shortCut;
}

// Reading accepts prefixes in any order and case, ^ for Ctrl, and Win or Meta for Super. A Super
// with no key after it reads as the Super key itself. An unknown key, nothing after the last +,
// Ctrl+Alt alone, or F25 gives 0.
TEST(HotKeyText, ReadsPrefixesInAnyOrderAndCase) {
  struct Case {
    const char* text;
    ShortCut shortCut;
  } cases[] = {
      {"Ctrl+Alt+W", scCtrl | scAlt | 'W'},
      {"alt+ctrl+w", scCtrl | scAlt | 'W'},
      {"^Alt+W", scCtrl | scAlt | 'W'},
      {"SHIFT+f12", scShift | 0x7B},
      {"Ctrl+5", scCtrl | '5'},  // the digit key (0x35) before number-pad 5 (0x65)
      {"ctrl+pgdn", scCtrl | 0x22},
      {"Alt+;", scAlt | 0xBA},
      {"Ctrl+Super+M", scCtrl | scSuper | 'M'},
      {"super+ctrl+m", scCtrl | scSuper | 'M'},
      {"Win+L", scSuper | 'L'},
      {"Meta+Alt+F9", scAlt | scSuper | 0x78},
      {"Super", vkSuper},
      {"Ctrl+Super", scCtrl | vkSuper},
      {"Ctrl+Foo", 0},
      {"Ctrl+", 0},
      {"", 0},
      {"Ctrl+Alt", 0},
      {"F25", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(TextToShortCut(c.text), c.shortCut) << c.text;
}

TEST(HotKeyText, EveryNamedKeyRoundTrips) {
  // Ctrl+Alt is added to every code from 8 to 255 so prefix parsing is exercised too. Codes
  // written as empty text have nothing to read back and are skipped.
  for (int vk = 8; vk <= 255; ++vk) {
    const ShortCut shortCut = static_cast<ShortCut>(scCtrl | scAlt | vk);
    const std::string text = ShortCutToText(shortCut);
    if (text.empty()) continue;
    const ShortCut back = TextToShortCut(text);
    // Number-pad digits read back as the digit keys, which share their names.
    const int expectedKey = (vk >= 0x60 && vk <= 0x69) ? '0' + (vk - 0x60) : vk;
    EXPECT_EQ(back, scCtrl | scAlt | expectedKey) << text;
  }
}

// Older files may hold any interval; the program runs no faster than 100 ms.
TEST(RefreshInterval, ShorterThan100MsRunsAs100) {
  // Stored values below 100, including 0 and negatives, run as 100. Values of 100 and above pass
  // through unchanged.
  const struct { std::int32_t stored, inForce; } rows[] = {{0, 100}, {-5, 100}, {99, 100}, {100, 100}, {1500, 1500}};
  for (const auto& row : rows) EXPECT_EQ(RefreshIntervalInForce(row.stored), row.inForce) << row.stored;
}

}  // namespace
}  // namespace kesto
