#pragma once
// Reading whole numbers from text. Every integer the program reads from a
// file, a command line or an edit box goes through ParseWhole, so what counts
// as digits is decided in one place; the forms that allow more (a sign, "$FF")
// are built on it and name each of their differences.
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>

namespace kesto {

// The whole of `text` as a number in `base`, as std::from_chars reads it:
// digits only, with a leading '-' for signed types; no blanks, no '+', no
// prefix, nothing after. False for anything else and for a number beyond the
// type's range; `value` is then left as it was.
template <typename Number>
bool ParseWhole(std::string_view text, Number& value, int base = 10) {
  if (text.empty()) return false;
  Number parsed{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed, base);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  value = parsed;
  return true;
}

// A 32-bit integer as the skin and settings files write it: an optional '+'
// or '-', then decimal digits, or '$' and hexadecimal digits. Hexadecimal is
// a bit pattern up to 32 bits, so "$FFFFFFFF" is -1 (stored colours rely on
// it). The two files differ in two points, chosen here by the caller.
struct SignedIntegerForm {
  // "0x1F" as well as "$1F" (either letter case of the x).
  bool zeroXHex = false;
  // A negated hexadecimal number is the two's complement of any 32-bit
  // pattern ("-$FFFFFFFF" is 1); without this it must stay within a 32-bit
  // integer ("-$80000000" at most).
  bool negativeHexWraps = false;
};
std::optional<std::int32_t> ParseSignedInt32(std::string_view text, SignedIntegerForm form);

}  // namespace kesto
