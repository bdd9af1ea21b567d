/*
 * Turns text into a signed 32-bit integer. An optional sign and a hex prefix are stripped, the
 * rest goes through ParseWhole as an unsigned number, and the sign is applied afterwards as a
 * 32-bit pattern.
 */
#include "text/integer_text.h"

#include "text/text_util.h"

namespace kesto {

std::optional<std::int32_t> ParseSignedInt32(std::string_view text, SignedIntegerForm form) {
  std::string_view digits = text;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  int base = 10;
  if (!digits.empty() && digits.front() == '$') {
    base = 16;
    digits.remove_prefix(1);
  } else if (form.zeroXHex && StartsWithNoCase(digits, "0x")) {
    base = 16;
    digits.remove_prefix(2);
  }
  // Read unsigned, so that a second sign ("--5", "$-5") is not a number.
  std::uint64_t magnitude = 0;
  if (!ParseWhole(digits, magnitude, base)) return std::nullopt;
  // Worked example: for "-$80000000" the magnitude 0x80000000 equals the limit, and 0u -
  // 0x80000000 gives INT32_MIN. For "-$FFFFFFFF", only negativeHexWraps allows it, and the result
  // is 1.
  const std::uint64_t limit = base == 16 ? (negative && !form.negativeHexWraps ? 0x80000000ull : 0xFFFFFFFFull)
                                         : (negative ? 0x80000000ull : 0x7FFFFFFFull);
  if (magnitude > limit) return std::nullopt;
  const auto bits = static_cast<std::uint32_t>(magnitude);
  return static_cast<std::int32_t>(negative ? 0u - bits : bits);
}

}  // namespace kesto
