#pragma once
// The scanner's built-in translation of UTF-8 text into the single-byte
// Windows-1252 character set.
#include <string>
#include <string_view>

namespace kesto {

// The byte Windows-1252 gives the character `code`, or 191 ("¿") when it has
// none. The five positions Windows-1252 leaves unassigned (129, 141, 143, 144,
// 157) stand for the characters of the same number.
unsigned char Windows1252Byte(unsigned code);

// Decodes 1-, 2- and 3-byte sequences (continuation bytes taken as they come,
// whatever their top bits) and maps each character by Windows1252Byte. Any
// other byte gives 191 and skips as many bytes as its leading one bits
// announce, never past the end of `utf8`.
std::string Utf8ToWindows1252(std::string_view utf8);

}  // namespace kesto
