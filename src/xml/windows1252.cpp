#include "xml/windows1252.h"

#include <algorithm>
#include <bit>
#include <cstddef>

namespace kesto {
namespace {

constexpr unsigned char kNoPosition = 191;

// Characters of the positions 128..159; 0 marks a position left unassigned,
// which stands for the character of its own number.
constexpr unsigned kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       //
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

unsigned char Windows1252Byte(unsigned code) {
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<unsigned char>(code);
  for (unsigned i = 0; i < 32; ++i) {
    const unsigned mapped = kHighControls[i] != 0 ? kHighControls[i] : 0x80 + i;
    if (mapped == code) return static_cast<unsigned char>(0x80 + i);
  }
  return kNoPosition;
}

std::string Utf8ToWindows1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  const std::size_t n = utf8.size();
  std::size_t i = 0;
  while (i < n) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t left = n - i - 1;  // bytes after the lead
    if (lead < 0x80) {
      out.push_back(static_cast<char>(lead));
      i += 1;
    } else if ((lead & 0xE0) == 0xC0 && left >= 1) {
      const unsigned code = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
      out.push_back(static_cast<char>(Windows1252Byte(code)));
      i += 2;
    } else if ((lead & 0xF0) == 0xE0 && left >= 2) {
      const unsigned code = ((lead & 0x0Fu) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6) |
                            (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
      out.push_back(static_cast<char>(Windows1252Byte(code)));
      i += 3;
    } else {
      // A stray continuation byte, a 4-byte (or longer) lead, or a lead cut
      // short by the end: one replacement for the whole announced sequence.
      out.push_back(static_cast<char>(kNoPosition));
      const auto announced = static_cast<std::size_t>(std::countl_one(lead));
      i += std::min(std::max<std::size_t>(announced, 1), n - i);
    }
  }
  return out;
}

}  // namespace kesto
