#pragma once
// THotKeyEdit: a box that takes a key combination from a key press and shows
// it in the settings' text form ("Ctrl+Alt+W"). A combination needs Ctrl or
// Alt: a key alone or with Shift alone would steal ordinary typing from every
// other program once registered, so such presses are refused. Backspace or
// Delete alone empties the box (no hot key).
#include <QLineEdit>

#include "settings/settings_values.h"

namespace kesto {

class THotKeyEdit : public QLineEdit {
 public:
  explicit THotKeyEdit(QWidget* parent = nullptr);

  ShortCut HotKey() const { return hotKey_; }
  void SetHotKey(ShortCut hotKey);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  ShortCut hotKey_ = 0;
};

}  // namespace kesto
