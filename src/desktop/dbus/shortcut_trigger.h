#pragma once
// A stored key combination as the shortcut portal's `preferred_trigger`
// text: modifiers CTRL, ALT, SHIFT, LOGO (Super) joined by '+' with the key's
// xkbcommon keysym name, e.g. "CTRL+ALT+W", "ALT+SHIFT+F5" or "CTRL+LOGO+M". Letters are written as
// the upper-case keysym, which the KDE back-end reads as the letter key.
#include <QString>

#include "desktop/hot_key_grabber.h"

namespace kesto::dbus {

// The keysym name of a virtual-key code; empty when the key has no name.
QString KeyNameFromVirtualKey(std::uint16_t virtualKey);

// The trigger text; empty when the key has no name (or there is no key),
// in which case the shortcut is offered without a preferred trigger.
QString PreferredTrigger(HotKeyParts parts);

}  // namespace kesto::dbus
