#pragma once
// Qt key events as the key combinations the settings store: the Windows
// virtual-key code in the low byte plus 0x1000 Super, 0x2000 Shift, 0x4000 Ctrl,
// 0x8000 Alt.
#include <Qt>

#include <cstdint>

#include "settings/settings_values.h"

namespace kesto {

// The virtual-key code of a Qt key; 0 for a key without one (modifiers
// alone included, Super too: THotKeyEdit takes Super alone on its release). `keypad` tells a number-pad digit from the
// main row's. Shifted symbols of the US layout ("!", ":") give the code of their key.
std::uint8_t VirtualKeyOfQtKey(int qtKey, bool keypad);

// The combination of a key press: its key code and the held modifiers;
// 0 when the key has no code.
ShortCut ShortCutOfKeyPress(int qtKey, Qt::KeyboardModifiers modifiers);

}  // namespace kesto
