#pragma once
// Conversions between the texts of the settings file and the values they hold.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "gfx/color.h"

namespace kesto {

// Raised when a text that must be an integer is not one.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Decimal with an optional sign, or "$"/"0x" hexadecimal (as stored colours are);
// the result must fit 32 bits. Throws EConvertError otherwise.
std::int32_t IntFromText(std::string_view text);
std::string IntToText(std::int64_t value);

// Flags: only the exact text "1" is on (FlagOn), except for keys whose default
// is on, where only the exact text "0" is off (FlagNotOff).
bool FlagOn(std::string_view text);
bool FlagNotOff(std::string_view text);
const char* FlagText(bool on);

// A colour name ("clRed", case-insensitive) or an integer text. Throws EConvertError.
TColor ColorFromSettingText(std::string_view text);
// The first name of the table whose value matches, else "$" and 8 upper-case hex digits.
std::string ColorToSettingText(TColor color);

// Key combinations: the virtual-key code in the low byte plus these modifier bits.
// Super (the Windows/logo key) takes 0x1000, a bit files written before it
// was known never set; they read as they always did.
using ShortCut = std::uint16_t;
constexpr ShortCut scSuper = 0x1000;
constexpr ShortCut scShift = 0x2000;
constexpr ShortCut scCtrl = 0x4000;
constexpr ShortCut scAlt = 0x8000;

// The virtual-key code of the (left) Super key, a hot key on its own.
constexpr std::uint8_t vkSuper = 0x5B;

// The name of a virtual-key code as the settings write it ("W", "F5", "PgUp", ";",
// "Print", "Super"), empty when the key has none.
std::string KeyName(std::uint8_t virtualKey);
// "Shift+Ctrl+Alt+Super+<key>"; empty when the key has no name or the value is 0.
std::string ShortCutToText(ShortCut shortCut);
// Prefixes in any order and case, "^" for Ctrl, "Win+" or "Meta+" for Super;
// 0 when the key name is unknown.
ShortCut TextToShortCut(std::string_view text);

// The refresh interval the program runs with for a stored one: at least
// 100 ms, since a shorter one only burns the processor (files from older
// versions may hold 0). The file keeps its value until the settings are saved.
constexpr std::int32_t kMinRefreshIntervalMs = 100;
std::int32_t RefreshIntervalInForce(std::int32_t stored);

}  // namespace kesto
