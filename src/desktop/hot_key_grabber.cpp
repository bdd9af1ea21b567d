/*
 * Takes a 16-bit hot-key combination apart into key and modifier bits.
 */
#include "desktop/hot_key_grabber.h"

namespace kesto {

HotKeyParts SplitHotKey(std::uint16_t combination) {
  HotKeyParts parts;
  // For example, 0x6041 gives key 0x41 and MOD_CONTROL | MOD_SHIFT (6).
  parts.key = static_cast<std::uint16_t>(combination & 0x0FFF);
  if (combination & 0x8000) parts.modifiers |= MOD_ALT;
  if (combination & 0x2000) parts.modifiers |= MOD_SHIFT;
  if (combination & 0x4000) parts.modifiers |= MOD_CONTROL;
  if (combination & 0x1000) parts.modifiers |= MOD_WIN;
  return parts;
}

}  // namespace kesto
