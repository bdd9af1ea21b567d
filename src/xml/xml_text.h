#pragma once
// Byte classes and the text rules shared by tags, values and content.
#include <string>
#include <string_view>

namespace kesto {

// Tab, line feed, carriage return and space; nothing else counts as blank.
constexpr bool IsXmlBlank(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

// ":", "_", an ASCII letter, or a byte 192..255 other than 215 and 247 (the
// multiplication and division signs of Latin-1).
constexpr bool IsNameStart(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b == ':' || b == '_' || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= 192 && b != 215 && b != 247);
}

// Replaces, in one pass from left to right, the references of the five
// predefined entities (lt, gt, amp, apos, quot) and character references
// ("&#65;", "&#x41;"), the latter by the one byte of the number's low 8 bits.
// A decimal number that cannot be read gives a space, a hexadecimal one a
// zero byte. Other names stay as written. What a replacement produces is
// never looked at again, so "&amp;lt;" gives "&lt;" and "&amp;#65;" "&#65;".
std::string ReplaceReferences(std::string_view text);

// Each tab, line feed and carriage return becomes one space; nothing is
// trimmed or merged.
std::string BlanksToSpaces(std::string text);

// Trims the blanks at both ends and reduces every inner run of them to one space.
std::string NormalizeBlanks(std::string_view text);

}  // namespace kesto
