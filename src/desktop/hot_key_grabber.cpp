#include "desktop/hot_key_grabber.h"

#include "desktop/x11/x11_connection.h"
#include "desktop/x11/xcb_hot_key_grabber.h"

namespace kesto {

HotKeyParts SplitHotKey(std::uint16_t combination) {
  HotKeyParts parts;
  parts.key = static_cast<std::uint16_t>(combination & 0x1FFF);
  if (combination & 0x8000) parts.modifiers |= MOD_ALT;
  if (combination & 0x2000) parts.modifiers |= MOD_SHIFT;
  if (combination & 0x4000) parts.modifiers |= MOD_CONTROL;
  return parts;
}

std::unique_ptr<HotKeyGrabber> MakeHotKeyGrabber() {
  if (x11::Available()) return std::make_unique<x11::XcbHotKeyGrabber>();
  return std::make_unique<InertHotKeyGrabber>();
}

}  // namespace kesto
