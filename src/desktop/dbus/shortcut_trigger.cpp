/*
 * Turns a stored hot key (a key code and MOD_ flags) into the portal's preferred_trigger text:
 * modifiers in a fixed order, then an xkbcommon keysym name. Key codes are resolved by range
 * arithmetic first, then by a table of single keys.
 */
#include "desktop/dbus/shortcut_trigger.h"

namespace kesto::dbus {

namespace {

struct VkName {
  std::uint16_t vk;
  const char* name;
};

// Keys outside the contiguous ranges below, by their xkbcommon keysym name.
constexpr VkName kSingles[] = {
    {0x08, "BackSpace"},
    {0x09, "Tab"},
    {0x0C, "Clear"},
    {0x0D, "Return"},
    {0x13, "Pause"},
    {0x1B, "Escape"},
    {0x20, "space"},
    {0x21, "Prior"},
    {0x22, "Next"},
    {0x23, "End"},
    {0x24, "Home"},
    {0x25, "Left"},
    {0x26, "Up"},
    {0x27, "Right"},
    {0x28, "Down"},
    {0x2C, "Print"},
    {0x2D, "Insert"},
    {0x2E, "Delete"},
    {0x2F, "Help"},
    {0x5B, "Super_L"},
    {0x5D, "Menu"},
    {0x6A, "KP_Multiply"},
    {0x6B, "KP_Add"},
    {0x6D, "KP_Subtract"},
    {0x6E, "KP_Decimal"},
    {0x6F, "KP_Divide"},
    // US layout punctuation (the OEM keys)
    {0xBA, "semicolon"},
    {0xBB, "equal"},
    {0xBC, "comma"},
    {0xBD, "minus"},
    {0xBE, "period"},
    {0xBF, "slash"},
    {0xC0, "grave"},
    {0xDB, "bracketleft"},
    {0xDC, "backslash"},
    {0xDD, "bracketright"},
    {0xDE, "apostrophe"},
};

}  // namespace

QString KeyNameFromVirtualKey(std::uint16_t vk) {
  // Digits and capital letters use their own ASCII code, e.g. 0x41 gives "A".
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return QString(QChar(vk));
  // 0x60 to 0x69 are the keypad digits, e.g. 0x65 gives "KP_5".
  if (vk >= 0x60 && vk <= 0x69) return QStringLiteral("KP_%1").arg(vk - 0x60);
  // 0x70 gives F1 and 0x87 gives F24.
  if (vk >= 0x70 && vk <= 0x87) return QStringLiteral("F%1").arg(vk - 0x70 + 1);  // F1..F24
  for (const VkName& entry : kSingles)
    if (entry.vk == vk) return QString::fromLatin1(entry.name);
  // An unknown code gives an empty string, and PreferredTrigger then offers no key.
  return {};
}

QString PreferredTrigger(HotKeyParts parts) {
  const QString key = KeyNameFromVirtualKey(static_cast<std::uint16_t>(parts.key & 0xFF));
  // Only the low byte is looked up; any bit set in 0xFF00 yields no trigger, so 0x141 is not read
  // as "A".
  if (key.isEmpty() || (parts.key & 0xFF00) != 0) return {};
  QString text;
  // The order is fixed: CTRL, ALT, SHIFT, LOGO. E.g. Control and Shift with key 0x74 give
  // "CTRL+SHIFT+F5".
  if (parts.modifiers & MOD_CONTROL) text += QStringLiteral("CTRL+");
  if (parts.modifiers & MOD_ALT) text += QStringLiteral("ALT+");
  if (parts.modifiers & MOD_SHIFT) text += QStringLiteral("SHIFT+");
  if (parts.modifiers & MOD_WIN) text += QStringLiteral("LOGO+");
  return text + key;
}

}  // namespace kesto::dbus
