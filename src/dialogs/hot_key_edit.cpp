#include "dialogs/hot_key_edit.h"

#include <QApplication>
#include <QKeyEvent>

#include "dialogs/virtual_key.h"

namespace kesto {
namespace {

bool IsSuperKey(int qtKey) { return qtKey == Qt::Key_Super_L || qtKey == Qt::Key_Super_R || qtKey == Qt::Key_Meta; }

// Keys that type no character: a hot key on them alone takes nothing from typing.
bool TypesNothing(std::uint8_t vk) { return (vk >= 0x70 && vk <= 0x87) || vk == 0x2C || vk == vkSuper; }

}  // namespace

bool AcceptableHotKey(ShortCut shortCut) {
  if (shortCut == 0 || ShortCutToText(shortCut).empty()) return false;
  const auto vk = std::uint8_t(shortCut & 0xFF);
  return (shortCut & (scCtrl | scAlt | scSuper)) != 0 || TypesNothing(vk);
}

THotKeyEdit::THotKeyEdit(QWidget* parent) : QLineEdit(parent) {
  setReadOnly(true);  // the text is made from the combination, never typed
  setContextMenuPolicy(Qt::NoContextMenu);
  setAttribute(Qt::WA_InputMethodEnabled, false);
}

void THotKeyEdit::SetHotKey(ShortCut hotKey) {
  // A combination without a text form cannot be stored, so it is none.
  hotKey_ = ShortCutToText(hotKey).empty() ? 0 : hotKey;
  setText(QString::fromStdString(ShortCutToText(hotKey_)));
  if (OnHotKeyChange) OnHotKeyChange();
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
  if (IsSuperKey(event->key())) {
    // Alone it is taken on release; with Ctrl or Alt held it is a modifier
    // still waiting for its key.
    superAlone_ = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) == 0;
    return;
  }
  superAlone_ = false;
  const ShortCut pressed = ShortCutOfKeyPress(event->key(), event->modifiers());
  if (pressed == 0) return;  // a modifier on its own, or a key without a code
  const ShortCut modifiers = pressed & (scShift | scCtrl | scAlt | scSuper);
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
  if (!AcceptableHotKey(pressed)) {
    QApplication::beep();
    return;
  }
  SetHotKey(pressed);
}

void THotKeyEdit::keyReleaseEvent(QKeyEvent* event) {
  if (IsSuperKey(event->key()) && superAlone_) SetHotKey(vkSuper);
  superAlone_ = false;
  QLineEdit::keyReleaseEvent(event);
}

}  // namespace kesto
