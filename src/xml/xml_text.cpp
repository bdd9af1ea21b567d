/*
 * Turns raw document text into values: it replaces entity and character references, turns blanks
 * into spaces, and trims and merges blank runs.
 */
#include "xml/xml_text.h"

#include <cstdint>

#include "text/integer_text.h"

namespace kesto {
namespace {

bool IsAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The byte a character reference stands for. The limits are those of a
// 32-bit integer: a longer number counts as unreadable.
char CharacterReferenceByte(std::string_view digits, bool hex) {
  std::uint32_t value = 0;
  // Only the low 8 bits are kept: "&#321;" is 321 = 0x141, which gives 0x41, "A". Decimal
  // 2147483648 is over the limit and gives a space.
  if (hex) return ParseWhole(digits, value, 16) ? static_cast<char>(value & 0xFF) : '\0';
  return ParseWhole(digits, value) && value <= 0x7FFFFFFFu ? static_cast<char>(value & 0xFF) : ' ';
}

const char* PredefinedEntity(std::string_view name) {
  if (name == "lt") return "<";
  if (name == "gt") return ">";
  if (name == "amp") return "&";
  if (name == "apos") return "'";
  if (name == "quot") return "\"";
  return nullptr;
}

}  // namespace

std::string ReplaceReferences(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = text[i];
    if (c != '&') {
      out.push_back(c);
      continue;
    }
    const bool character = i + 1 < n && text[i + 1] == '#';
    std::size_t from = character ? i + 2 : i + 1;
    // For "&#x41;", from moves past "x" to "4" and to stops at ";", so the digits read are "41".
    const bool hex = character && from < n && (text[from] == 'x' || text[from] == 'X');
    if (hex) ++from;
    std::size_t to = from;
    while (to < n && IsAsciiAlnum(text[to])) ++to;
    if (to < n && text[to] == ';') {
      const std::string_view name = text.substr(from, to - from);
      if (character) {
        out.push_back(CharacterReferenceByte(name, hex));
        i = to;
        continue;
      }
      if (const char* replacement = PredefinedEntity(name)) {
        out += replacement;
        i = to;
        continue;
      }
    }
    // Only the "&" is consumed here; the name that follows is copied byte by byte on later rounds.
    out.push_back('&');  // not a reference we know: kept as written
  }
  return out;
}

std::string BlanksToSpaces(std::string text) {
  for (char& c : text)
    if (IsXmlBlank(c)) c = ' ';
  return text;
}

std::string NormalizeBlanks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool pendingSpace = false;
  for (char c : text) {
    if (IsXmlBlank(c)) {
      // A space is only held back once output exists, so leading blanks are dropped; a held space
      // is written only before a later non-blank, so trailing blanks vanish too: "  a \n b " gives
      // "a b".
      pendingSpace = !out.empty();
      continue;
    }
    if (pendingSpace) out.push_back(' ');
    pendingSpace = false;
    out.push_back(c);
  }
  return out;
}

}  // namespace kesto
