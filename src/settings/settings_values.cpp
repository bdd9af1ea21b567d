/*
 * Converts between settings texts and typed values: integers, flags, colours and hot keys. Colours
 * use one name table for both reading and writing, and hot keys use KeyName for both. Parsing
 * failures throw EConvertError with a translated message.
 */
#include "settings/settings_values.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cstdio>

#include "text/integer_text.h"
#include "text/text_util.h"

namespace kesto {
namespace {

// One row of the colour table: the file's name for a colour and its TColor.
struct NamedColor {
  const char* name;
  TColor value;
};

// Looked up in this order, so the first name whose value matches is the one written.
constexpr std::array<NamedColor, 42> kColorNames{{
    {"clBlack", RGBColor(0, 0, 0)},          {"clMaroon", RGBColor(128, 0, 0)},
    {"clGreen", RGBColor(0, 128, 0)},        {"clOlive", RGBColor(128, 128, 0)},
    {"clNavy", RGBColor(0, 0, 128)},         {"clPurple", RGBColor(128, 0, 128)},
    {"clTeal", RGBColor(0, 128, 128)},       {"clGray", RGBColor(128, 128, 128)},
    {"clSilver", RGBColor(192, 192, 192)},   {"clRed", RGBColor(255, 0, 0)},
    {"clLime", RGBColor(0, 255, 0)},         {"clYellow", RGBColor(255, 255, 0)},
    {"clBlue", RGBColor(0, 0, 255)},         {"clFuchsia", RGBColor(255, 0, 255)},
    {"clAqua", RGBColor(0, 255, 255)},       {"clWhite", RGBColor(255, 255, 255)},
    {"clScrollBar", clSystemColor + 0},      {"clBackground", clSystemColor + 1},
    {"clActiveCaption", clSystemColor + 2},  {"clInactiveCaption", clSystemColor + 3},
    {"clMenu", clSystemColor + 4},           {"clWindow", clSystemColor + 5},
    {"clWindowFrame", clSystemColor + 6},    {"clMenuText", clSystemColor + 7},
    {"clWindowText", clSystemColor + 8},     {"clCaptionText", clSystemColor + 9},
    {"clActiveBorder", clSystemColor + 10},  {"clInactiveBorder", clSystemColor + 11},
    {"clAppWorkSpace", clSystemColor + 12},  {"clHighlight", clSystemColor + 13},
    {"clHighlightText", clSystemColor + 14}, {"clBtnFace", clSystemColor + 15},
    {"clBtnShadow", clSystemColor + 16},     {"clGrayText", clSystemColor + 17},
    {"clBtnText", clSystemColor + 18},       {"clInactiveCaptionText", clSystemColor + 19},
    {"clBtnHighlight", clSystemColor + 20},  {"cl3DDkShadow", clSystemColor + 21},
    {"cl3DLight", clSystemColor + 22},       {"clInfoText", clSystemColor + 23},
    {"clInfoBk", clSystemColor + 24},        {"clNone", clNone},
}};

// Builds the error text through Qt's translation lookup, so it follows the interface language; the
// bad text is inserted as UTF-8.
std::string NotAnInteger(std::string_view text) {
  return QCoreApplication::translate("kesto::SettingsValues", "'%1' is not a valid integer")
      .arg(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())))
      .toStdString();
}

}  // namespace

// Settings values keep the wider form they have always been read in ("0x",
// and "-$..." negating any 32-bit pattern): files already written may hold
// such values, so the skins' narrower form is not used here.
std::int32_t IntFromText(std::string_view text) {
  const auto value = ParseSignedInt32(text, {.zeroXHex = true, .negativeHexWraps = true});
  // An empty result covers both text that does not parse and values outside 32 bits.
  if (!value) throw EConvertError(NotAnInteger(text));
  return *value;
}

// Plain decimal, with no hex form even for values that were read from "$" or "0x" text.
std::string IntToText(std::int64_t value) { return std::to_string(value); }

// The comparisons are exact, so "true" or " 1" is off for FlagOn but on for FlagNotOff.
bool FlagOn(std::string_view text) { return text == "1"; }
bool FlagNotOff(std::string_view text) { return text != "0"; }
// Only "1" and "0" are written, and both readers take them the same way.
const char* FlagText(bool on) { return on ? "1" : "0"; }

// Names are tried first and match case-insensitively, so "CLRED" gives RGBColor(255, 0, 0); any
// other text must parse as an integer, or EConvertError reaches the caller.
TColor ColorFromSettingText(std::string_view text) {
  for (const NamedColor& named : kColorNames)
    if (EqualsNoCase(text, named.name)) return named.value;
  return static_cast<TColor>(IntFromText(text));
}

std::string ColorToSettingText(TColor color) {
  for (const NamedColor& named : kColorNames)
    if (named.value == color) return named.name;
  char text[16];
  // An unnamed colour such as 0x12AB is written as "$000012AB"; the buffer holds "$", eight digits
  // and the terminator.
  std::snprintf(text, sizeof text, "$%08X", static_cast<unsigned>(color));
  return text;
}

// The switch covers the named and punctuation keys, and ranges cover digits, letters, number-pad
// digits and F1 to F24; any other code gets an empty name, which the shortcut functions treat as
// no key.
std::string KeyName(std::uint8_t vk) {
  switch (vk) {
    case 0x08: return "BkSp";
    case 0x09: return "Tab";
    case 0x0D: return "Enter";
    case 0x1B: return "Esc";
    case 0x20: return "Space";
    case 0x21: return "PgUp";
    case 0x22: return "PgDn";
    case 0x23: return "End";
    case 0x24: return "Home";
    case 0x25: return "Left";
    case 0x26: return "Up";
    case 0x27: return "Right";
    case 0x28: return "Down";
    case 0x2D: return "Ins";
    case 0x2C: return "Print";
    case 0x2E: return "Del";
    case vkSuper: return "Super";
    // The keyboard's own one-character names of the punctuation keys (US layout).
    case 0xBA: return ";";
    case 0xBB: return "=";
    case 0xBC: return ",";
    case 0xBD: return "-";
    case 0xBE: return ".";
    case 0xBF: return "/";
    case 0xC0: return "`";
    case 0xDB: return "[";
    case 0xDC: return "\\";
    case 0xDD: return "]";
    case 0xDE: return "'";
    default: break;
  }
  // Digit and capital-letter codes equal their ASCII characters, so each code is its own name.
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return std::string(1, char(vk));
  // Number-pad digits share the main-row names: 0x63 gives "3".
  if (vk >= 0x60 && vk <= 0x69) return std::string(1, char('0' + (vk - 0x60)));  // number pad
  // 0x70 is F1, so 0x7B gives "F12".
  if (vk >= 0x70 && vk <= 0x87) return "F" + std::to_string(vk - 0x70 + 1);
  return {};
}

// Modifiers are always written in the order Shift, Ctrl, Alt, Super; for example, scCtrl|scAlt
// with 'K' gives "Ctrl+Alt+K".
std::string ShortCutToText(ShortCut shortCut) {
  const std::string name = KeyName(static_cast<std::uint8_t>(shortCut & 0xFF));
  // A nameless key drops the whole shortcut, modifiers included; 0 has no name, so it is written
  // as empty text.
  if (name.empty()) return {};
  std::string text;
  if (shortCut & scShift) text += "Shift+";
  if (shortCut & scCtrl) text += "Ctrl+";
  if (shortCut & scAlt) text += "Alt+";
  if (shortCut & scSuper) text += "Super+";
  return text + name;
}

ShortCut TextToShortCut(std::string_view text) {
  ShortCut modifiers = 0;
  for (;;) {
    if (StartsWithNoCase(text, "Shift+")) {
      modifiers |= scShift;
      text.remove_prefix(6);
    } else if (StartsWithNoCase(text, "Ctrl+")) {
      modifiers |= scCtrl;
      text.remove_prefix(5);
    } else if (StartsWithNoCase(text, "^")) {
      modifiers |= scCtrl;
      text.remove_prefix(1);
    } else if (StartsWithNoCase(text, "Alt+")) {
      modifiers |= scAlt;
      text.remove_prefix(4);
    } else if (StartsWithNoCase(text, "Super+") || StartsWithNoCase(text, "Meta+")) {
      modifiers |= scSuper;
      // "Super+" and "Meta+" differ in length, so the cut goes just past the first '+'.
      text.remove_prefix(text.find('+') + 1);
    } else if (StartsWithNoCase(text, "Win+")) {
      modifiers |= scSuper;
      text.remove_prefix(4);
    } else {
      break;
    }
  }
  // Modifiers alone, such as "Ctrl+", give 0 rather than a value with only modifier bits.
  if (text.empty()) return 0;
  // Codes are tried upward from BkSp's 8 and the first match wins, so "5" gives 0x35, never the
  // number-pad 0x65.
  for (int vk = 8; vk <= 255; ++vk)
    if (EqualsNoCase(text, KeyName(static_cast<std::uint8_t>(vk)))) return static_cast<ShortCut>(modifiers | vk);
  return 0;
}

// Only a lower bound applies; an interval such as 60000 passes through unchanged.
std::int32_t RefreshIntervalInForce(std::int32_t stored) { return std::max(stored, kMinRefreshIntervalMs); }

}  // namespace kesto
