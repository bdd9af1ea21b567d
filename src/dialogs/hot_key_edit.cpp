#include "dialogs/hot_key_edit.h"

#include <QApplication>
#include <QKeyEvent>

#include "dialogs/virtual_key.h"

namespace kesto {

THotKeyEdit::THotKeyEdit(QWidget* parent) : QLineEdit(parent) {
  setReadOnly(true);  // the text is made from the combination, never typed
  setContextMenuPolicy(Qt::NoContextMenu);
  setAttribute(Qt::WA_InputMethodEnabled, false);
}

void THotKeyEdit::SetHotKey(ShortCut hotKey) {
  // A combination without a text form cannot be stored, so it is none.
  hotKey_ = ShortCutToText(hotKey).empty() ? 0 : hotKey;
  setText(QString::fromStdString(ShortCutToText(hotKey_)));
}

bool THotKeyEdit::event(QEvent* event) {
  // Every combination is the box's to take, including those the dialog or
  // the line edit would otherwise treat as shortcuts (Ctrl+C, Alt+letter).
  if (event->type() == QEvent::ShortcutOverride) {
    event->accept();
    return true;
  }
  return QLineEdit::event(event);
}

void THotKeyEdit::keyPressEvent(QKeyEvent* event) {
  const ShortCut pressed = ShortCutOfKeyPress(event->key(), event->modifiers());
  if (pressed == 0) return;  // a modifier on its own, or a key without a code
  const ShortCut modifiers = pressed & (scShift | scCtrl | scAlt);
  const std::uint8_t key = std::uint8_t(pressed & 0xFF);
  if (modifiers == 0 && (key == 0x08 || key == 0x2E)) {
    SetHotKey(0);
    return;
  }
  if (modifiers == 0 && (key == 0x09 || key == 0x0D || key == 0x1B)) {
    // Tab, Enter and Esc keep their meaning in the dialog.
    event->ignore();
    return;
  }
  if (modifiers == 0 || modifiers == scShift || ShortCutToText(pressed).empty()) {
    QApplication::beep();
    return;
  }
  SetHotKey(pressed);
}

}  // namespace kesto
