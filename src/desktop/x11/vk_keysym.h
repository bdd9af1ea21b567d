#pragma once
// Virtual-key codes (the key part of a stored hot-key combination) to X
// keysyms. Letters map to their lower-case keysym, which is what the
// keyboard map lists first for the key.
#include <cstdint>

namespace kesto::x11 {

// The keysym of a virtual-key code; 0 (NoSymbol) when the code has no key
// on an X keyboard or is not known.
std::uint32_t KeysymFromVirtualKey(std::uint16_t virtualKey);

}  // namespace kesto::x11
