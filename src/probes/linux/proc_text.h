#pragma once
// Small pieces for reading the kernel's text tables under /proc: lines,
// blank-separated words and plain numbers, taken from a view without copying.
// A whole word is read as a number with ParseWhole, as every module does.
#include <cstdint>
#include <string_view>

#include "text/integer_text.h"

namespace kesto::proc {

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Splits off the next line (without its '\n'); the last line may lack one.
inline std::string_view NextLine(std::string_view& text) {
  const auto nl = text.find('\n');
  const std::string_view line = text.substr(0, nl);
  text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
  return line;
}

// The next blank-separated word of `line`, advancing past it; empty at the end.
inline std::string_view NextWord(std::string_view& line) {
  std::size_t at = 0;
  while (at < line.size() && IsBlank(line[at])) ++at;
  std::size_t end = at;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  const std::string_view word = line.substr(at, end - at);
  line.remove_prefix(end);
  return word;
}

// `number` * 10 + `digit`, in place; false when that overflows 64 bits.
inline bool AppendDigit(std::uint64_t& number, unsigned digit) {
  return !__builtin_mul_overflow(number, 10u, &number) && !__builtin_add_overflow(number, digit, &number);
}

// After optional blanks, the decimal digits that start `text` as a number,
// advancing past them; false when there are none or they overflow 64 bits.
// Written out rather than with from_chars, which costs several times as much
// per number: every refresh reads dozens of counters.
inline bool NextDecimal(std::string_view& text, std::uint64_t& value) {
  const std::size_t size = text.size();
  std::size_t at = 0;
  while (at < size && IsBlank(text[at])) ++at;
  const std::size_t first = at;
  std::uint64_t number = 0;
  for (; at < size; ++at) {
    const unsigned digit = static_cast<unsigned char>(text[at]) - unsigned{'0'};
    if (digit > 9) break;
    if (!AppendDigit(number, digit)) return false;
  }
  if (at == first) return false;
  value = number;
  text.remove_prefix(at);
  return true;
}

}  // namespace kesto::proc
