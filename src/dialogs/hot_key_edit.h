#pragma once
// THotKeyEdit: a box that takes a key combination from a key press and shows
// it in the settings' text form ("Ctrl+Alt+W", "Ctrl+Super+M"), with every
// modifier held. A letter, digit or other typing key needs Ctrl, Alt or
// Super: alone or with Shift alone it would steal ordinary typing from every
// other program once registered, so such presses are refused. Keys that
// type nothing (F1-F24, Print) may stand alone, and so may Super, taken
// when it is released without another key. Backspace or Delete alone
// empties the box (no hot key).
#include <QLineEdit>

#include <functional>

#include "settings/settings_values.h"

namespace kesto {

class THotKeyEdit : public QLineEdit {
 public:
  explicit THotKeyEdit(QWidget* parent = nullptr);

  ShortCut HotKey() const { return hotKey_; }
  void SetHotKey(ShortCut hotKey);

  // After the combination has changed, by a key press or SetHotKey.
  std::function<void()> OnHotKeyChange;

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  ShortCut hotKey_ = 0;
  // Super went down and no other key since: its release takes Super alone.
  bool superAlone_ = false;
};

// Whether a combination may be a hot key: a key with a name, and Ctrl, Alt
// or Super unless the key types nothing.
bool AcceptableHotKey(ShortCut shortCut);

}  // namespace kesto
