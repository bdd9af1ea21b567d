/*
 * Turns Qt key codes into Windows virtual-key codes, and key presses into stored combinations.
 * VirtualKeyOfQtKey works out digits, letters and F-keys by their offset in a range and looks
 * every other key up in kNamedKeys. ShortCutOfKeyPress calls it, returns 0 when there is no code,
 * and otherwise ORs the modifier bits onto the code.
 */
#include "dialogs/virtual_key.h"

namespace kesto {
namespace {

// One Qt key and the virtual-key code it gives. Several Qt keys can share one code, such as Tab
// and Backtab.
struct KeyCode {
  int qtKey;
  std::uint8_t vk;
};

// Keys whose code does not follow from their character.
constexpr KeyCode kNamedKeys[] = {
    {Qt::Key_Backspace, 0x08},
    {Qt::Key_Tab, 0x09},
    {Qt::Key_Backtab, 0x09},
    {Qt::Key_Return, 0x0D},
    {Qt::Key_Enter, 0x0D},
    {Qt::Key_Escape, 0x1B},
    {Qt::Key_Space, 0x20},
    {Qt::Key_PageUp, 0x21},
    {Qt::Key_PageDown, 0x22},
    {Qt::Key_End, 0x23},
    {Qt::Key_Home, 0x24},
    {Qt::Key_Left, 0x25},
    {Qt::Key_Up, 0x26},
    {Qt::Key_Right, 0x27},
    {Qt::Key_Down, 0x28},
    {Qt::Key_Print, 0x2C},
    {Qt::Key_Insert, 0x2D},
    {Qt::Key_Delete, 0x2E},
    // Punctuation keys of the US layout, unshifted and shifted.
    {Qt::Key_Semicolon, 0xBA},
    {Qt::Key_Colon, 0xBA},
    {Qt::Key_Equal, 0xBB},
    {Qt::Key_Plus, 0xBB},
    {Qt::Key_Comma, 0xBC},
    {Qt::Key_Less, 0xBC},
    {Qt::Key_Minus, 0xBD},
    {Qt::Key_Underscore, 0xBD},
    {Qt::Key_Period, 0xBE},
    {Qt::Key_Greater, 0xBE},
    {Qt::Key_Slash, 0xBF},
    {Qt::Key_Question, 0xBF},
    {Qt::Key_QuoteLeft, 0xC0},
    {Qt::Key_AsciiTilde, 0xC0},
    {Qt::Key_BracketLeft, 0xDB},
    {Qt::Key_BraceLeft, 0xDB},
    {Qt::Key_Backslash, 0xDC},
    {Qt::Key_Bar, 0xDC},
    {Qt::Key_BracketRight, 0xDD},
    {Qt::Key_BraceRight, 0xDD},
    {Qt::Key_Apostrophe, 0xDE},
    {Qt::Key_QuoteDbl, 0xDE},
    // Shift with a digit gives its symbol; the key is still the digit's.
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
};

}  // namespace

std::uint8_t VirtualKeyOfQtKey(int qtKey, bool keypad) {
  // Number-pad digits get the codes from 0x60, so keypad 7 gives 0x67. Main-row digits keep their
  // character, so 7 gives '7', which is 0x37.
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
    return std::uint8_t(keypad ? 0x60 + (qtKey - Qt::Key_0) : '0' + (qtKey - Qt::Key_0));
  // Relies on Qt's letter codes being consecutive: Key_C gives 'A' + 2, which is 0x43.
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return std::uint8_t('A' + (qtKey - Qt::Key_A));
  // F1 is 0x70, so F13 gives 0x70 + 12 = 0x7C.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return std::uint8_t(0x70 + (qtKey - Qt::Key_F1));
  // Each Qt key appears once in the table, so the first match is the only one.
  for (const KeyCode& k : kNamedKeys)
    if (k.qtKey == qtKey) return k.vk;
  // Any other key, including a modifier pressed alone, has no code.
  return 0;
}

ShortCut ShortCutOfKeyPress(int qtKey, Qt::KeyboardModifiers modifiers) {
  // The keypad flag only matters for digits; every other key gets the same code either way.
  const std::uint8_t vk = VirtualKeyOfQtKey(qtKey, modifiers.testFlag(Qt::KeypadModifier));
  // A press with no code stores nothing, so holding a modifier alone gives no combination.
  if (vk == 0) return 0;
  ShortCut combination = vk;
  // Shift+Tab arrives as Backtab, which already says Shift.
  if (modifiers.testFlag(Qt::ShiftModifier) || qtKey == Qt::Key_Backtab) combination |= scShift;
  if (modifiers.testFlag(Qt::ControlModifier)) combination |= scCtrl;
  if (modifiers.testFlag(Qt::AltModifier)) combination |= scAlt;
  // Qt calls the Super (logo) key Meta on Linux.
  if (modifiers.testFlag(Qt::MetaModifier)) combination |= scSuper;
  return combination;
}

}  // namespace kesto
