#include "dialogs/hot_key_edit.h"

#include <QTest>

#include <gtest/gtest.h>

#include "dialogs/virtual_key.h"

namespace kesto {
namespace {

TEST(HotKeyEdit, TakesCombinationsWithCtrlOrAlt) {
  const struct {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* text;  // what the box shows afterwards ("" = none)
    ShortCut value;
  } rows[] = {
      {"Ctrl+Alt+W", Qt::Key_W, Qt::ControlModifier | Qt::AltModifier, "Ctrl+Alt+W", scCtrl | scAlt | 'W'},
      {"Alt alone is enough", Qt::Key_F5, Qt::AltModifier, "Alt+F5", scAlt | 0x74},
      {"Shift with Ctrl", Qt::Key_Exclam, Qt::ShiftModifier | Qt::ControlModifier, "Shift+Ctrl+1",
       scShift | scCtrl | '1'},
      {"punctuation", Qt::Key_Semicolon, Qt::ControlModifier, "Ctrl+;", scCtrl | 0xBA},
      {"page key", Qt::Key_PageUp, Qt::ControlModifier, "Ctrl+PgUp", scCtrl | 0x21},
      {"number pad digit", Qt::Key_3, Qt::ControlModifier | Qt::KeypadModifier, "Ctrl+3", scCtrl | 0x63},
  };
  for (const auto& row : rows) {
    THotKeyEdit box;
    QTest::keyClick(&box, row.key, row.modifiers);
    EXPECT_EQ(box.text().toStdString(), row.text) << row.name;
    EXPECT_EQ(box.HotKey(), row.value) << row.name;
  }
}

TEST(HotKeyEdit, RefusesKeysWithoutModifierOrWithShiftAlone) {
  const struct {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  } rows[] = {
      {"letter alone", Qt::Key_W, Qt::NoModifier},
      {"function key alone", Qt::Key_F5, Qt::NoModifier},
      {"Shift alone", Qt::Key_W, Qt::ShiftModifier},
      {"modifier on its own", Qt::Key_Control, Qt::ControlModifier},
      {"key without a name", Qt::Key_Print, Qt::ControlModifier},
  };
  for (const auto& row : rows) {
    THotKeyEdit box;
    box.SetHotKey(scCtrl | 'Q');
    QTest::keyClick(&box, row.key, row.modifiers);
    EXPECT_EQ(box.text(), "Ctrl+Q") << row.name;
    EXPECT_EQ(box.HotKey(), scCtrl | 'Q') << row.name;
  }
}

TEST(HotKeyEdit, BackspaceOrDeleteAloneEmptiesTheBox) {
  for (Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete}) {
    THotKeyEdit box;
    box.SetHotKey(scCtrl | 'Q');
    QTest::keyClick(&box, key);
    EXPECT_EQ(box.text(), "");
    EXPECT_EQ(box.HotKey(), 0);
  }
  THotKeyEdit box;
  QTest::keyClick(&box, Qt::Key_Backspace, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(box.text(), "Ctrl+Alt+BkSp") << "with modifiers it is a combination like any other";
}

TEST(HotKeyEdit, ShowsTheStoredForm) {
  THotKeyEdit box;
  box.SetHotKey(TextToShortCut("alt+ctrl+t"));
  EXPECT_EQ(box.text(), "Ctrl+Alt+T");
  box.SetHotKey(scCtrl | 0xFF);  // a code without a name has no text and is stored as none
  EXPECT_EQ(box.HotKey(), 0);
  EXPECT_TRUE(box.isReadOnly());
}

}  // namespace
}  // namespace kesto
