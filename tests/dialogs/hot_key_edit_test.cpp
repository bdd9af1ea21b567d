/*
 * Drives THotKeyEdit with synthetic key events and checks the text it shows, the value HotKey()
 * returns and how often OnHotKeyChange fires, then checks the common-shortcut lookup behind the
 * dialog's warnings. Each table row runs on a fresh box, so no recorded key carries over between
 * rows. A recorded value is a ShortCut: the scShift, scCtrl, scAlt and scSuper flags OR-ed onto a
 * key code. Its text form is the one TextToShortCut and ShortCutToText convert for the settings
 * file, so the tests also round-trip that text.
 */
#include "dialogs/hot_key_edit.h"

#include <QTest>

#include <gtest/gtest.h>

#include "dialogs/common_shortcuts.h"
#include "dialogs/virtual_key.h"

namespace kesto {
namespace {

// A press records exactly what was held: every modifier, Super included.
TEST(HotKeyEdit, RecordsTheKeyAndEveryModifierHeld) {
  // Each row is one press: the Qt key and modifiers sent, the text the box should then show, and
  // the ShortCut it should hold. For example, Ctrl+Alt+W is expected as scCtrl | scAlt | 'W'.
  const struct {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* text;  // what the box shows and the settings store
    ShortCut value;
  } rows[] = {
      {"Ctrl+Alt+W", Qt::Key_W, Qt::ControlModifier | Qt::AltModifier, "Ctrl+Alt+W", scCtrl | scAlt | 'W'},
      {"Ctrl+Super+M keeps Super", Qt::Key_M, Qt::ControlModifier | Qt::MetaModifier, "Ctrl+Super+M",
       scCtrl | scSuper | 'M'},
      {"Super+letter", Qt::Key_K, Qt::MetaModifier, "Super+K", scSuper | 'K'},
      {"all four", Qt::Key_F9, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier,
       "Shift+Ctrl+Alt+Super+F9", scShift | scCtrl | scAlt | scSuper | 0x78},
      {"Alt alone is enough", Qt::Key_F5, Qt::AltModifier, "Alt+F5", scAlt | 0x74},
      {"F9 alone", Qt::Key_F9, Qt::NoModifier, "F9", 0x78},
      {"F24 alone", Qt::Key_F24, Qt::NoModifier, "F24", 0x87},
      {"Shift+F1", Qt::Key_F1, Qt::ShiftModifier, "Shift+F1", scShift | 0x70},
      {"Print alone", Qt::Key_Print, Qt::NoModifier, "Print", 0x2C},
      {"Shift with Ctrl", Qt::Key_Exclam, Qt::ShiftModifier | Qt::ControlModifier, "Shift+Ctrl+1",
       scShift | scCtrl | '1'},
      {"punctuation", Qt::Key_Semicolon, Qt::ControlModifier, "Ctrl+;", scCtrl | 0xBA},
      {"page key", Qt::Key_PageUp, Qt::ControlModifier, "Ctrl+PgUp", scCtrl | 0x21},
      {"number pad digit", Qt::Key_3, Qt::ControlModifier | Qt::KeypadModifier, "Ctrl+3", scCtrl | 0x63},
      {"Alt+Tab is a combination", Qt::Key_Tab, Qt::AltModifier, "Alt+Tab", scAlt | 0x09},
  };
  // Key_Exclam with Shift is expected as Shift+Ctrl+1, and a keypad 3 is expected to show Ctrl+3
  // while its code differs from the main-row digit, so the box records the key pressed rather than
  // the character typed.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The lambda captures changes by reference, and both live only for this iteration, so each row
    // counts its own notifications from zero.
    THotKeyEdit box;
    int changes = 0;
    box.OnHotKeyChange = [&] { ++changes; };
    QTest::keyClick(&box, row.key, row.modifiers);
    EXPECT_EQ(box.text().toStdString(), row.text);
    EXPECT_EQ(box.HotKey(), row.value);
    // An accepted press must notify exactly once.
    EXPECT_EQ(changes, 1);
    // Read back from the settings as recorded (a number-pad digit as its main-row twin).
    EXPECT_EQ(ShortCutToText(TextToShortCut(row.text)), row.text);
  }
}

// A key that types would be stolen from every program: it needs Ctrl, Alt or Super.
TEST(HotKeyEdit, RefusesTypingKeysWithoutModifierOrWithShiftAlone) {
  // Presses that must be ignored: a typing key with no modifier or with Shift only, a modifier key
  // by itself, and a key the box has no name for.
  const struct {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  } rows[] = {
      {"letter alone", Qt::Key_W, Qt::NoModifier},
      {"digit alone", Qt::Key_5, Qt::NoModifier},
      {"space alone", Qt::Key_Space, Qt::NoModifier},
      {"Shift+letter", Qt::Key_W, Qt::ShiftModifier},
      {"Shift+punctuation", Qt::Key_Colon, Qt::ShiftModifier},
      {"modifier on its own", Qt::Key_Control, Qt::ControlModifier},
      {"key without a name", Qt::Key_CapsLock, Qt::ControlModifier},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    THotKeyEdit box;
    // The box starts from a known key, so a refusal shows as the text and value staying at Ctrl+Q
    // rather than being cleared.
    box.SetHotKey(scCtrl | 'Q');
    QTest::keyClick(&box, row.key, row.modifiers);
    EXPECT_EQ(box.text(), "Ctrl+Q");
    EXPECT_EQ(box.HotKey(), scCtrl | 'Q');
  }
}

// Super alone is taken when it comes up again with no key pressed meanwhile;
// as the first key of a combination it records nothing on its own.
TEST(HotKeyEdit, SuperAloneIsTakenOnRelease) {
  // Key_Super_L, Key_Super_R and Key_Meta all count as Super. The press alone records nothing
  // because a key may still follow; only a release with no key in between records it.
  for (Qt::Key super : {Qt::Key_Super_L, Qt::Key_Super_R, Qt::Key_Meta}) {
    THotKeyEdit box;
    QTest::keyPress(&box, super, Qt::MetaModifier);
    EXPECT_EQ(box.HotKey(), 0) << "nothing yet: a key may follow";
    QTest::keyRelease(&box, super, Qt::NoModifier);
    EXPECT_EQ(box.text(), "Super");
    // Super alone is stored as the bare key code vkSuper, not as the scSuper modifier flag.
    EXPECT_EQ(box.HotKey(), vkSuper);
  }
  // Second scenario, on one box: the Super release after Super+E must not replace the combination,
  // and Ctrl then Super, released with no key between, must leave Super+E in place.
  THotKeyEdit box;
  QTest::keyPress(&box, Qt::Key_Super_L, Qt::MetaModifier);
  QTest::keyClick(&box, Qt::Key_E, Qt::MetaModifier);
  QTest::keyRelease(&box, Qt::Key_Super_L, Qt::NoModifier);
  EXPECT_EQ(box.text(), "Super+E") << "the release after a key keeps the combination";
  QTest::keyPress(&box, Qt::Key_Control, Qt::ControlModifier);
  QTest::keyPress(&box, Qt::Key_Super_L, Qt::ControlModifier | Qt::MetaModifier);
  QTest::keyRelease(&box, Qt::Key_Super_L, Qt::ControlModifier);
  EXPECT_EQ(box.text(), "Super+E") << "Ctrl+Super without a key is nothing";
}

// Backspace and Delete with no modifier clear the box, giving empty text and HotKey() 0. With
// Ctrl+Alt, the same Backspace is recorded as BkSp like any other key.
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

// SetHotKey shows the canonical modifier order and names whatever order or alias the text had:
// alt+ctrl+t shows as Ctrl+Alt+T, and win+ctrl+m shows as Ctrl+Super+M.
TEST(HotKeyEdit, ShowsTheStoredForm) {
  THotKeyEdit box;
  box.SetHotKey(TextToShortCut("alt+ctrl+t"));
  EXPECT_EQ(box.text(), "Ctrl+Alt+T");
  box.SetHotKey(TextToShortCut("win+ctrl+m"));
  EXPECT_EQ(box.text(), "Ctrl+Super+M");
  box.SetHotKey(scCtrl | 0xFF);  // a code without a name has no text and is stored as none
  EXPECT_EQ(box.HotKey(), 0);
  // The box is read-only, so typing never inserts characters; it changes only through its key
  // handling or SetHotKey.
  EXPECT_TRUE(box.isReadOnly());
}

TEST(CommonShortcuts, WarnsOfTheKeysEveryoneUses) {
  const struct {
    const char* text;
    const char* use;  // "" when it is no common shortcut
  } rows[] = {
      {"Ctrl+C", "Copy"},
      {"Ctrl+V", "Paste"},
      {"Ctrl+Z", "Undo"},
      {"Ctrl+Q", "Quit a program"},
      {"Alt+F4", "Close a window"},
      {"Alt+Tab", "Switch windows"},
      {"Ctrl+Alt+Del", "Log out or restart"},
      {"Ctrl+Alt+T", "Open a terminal"},
      {"Ctrl+Alt+L", "Lock the screen"},
      {"Super", "Open the desktop's menu or overview"},
      {"Super+L", "Lock the screen"},
      {"Super+D", "Show the desktop"},
      {"Print", "Take a screenshot"},
      {"Ctrl+Super+M", ""},
      {"Ctrl+Alt+W", ""},
      {"Shift+Ctrl+C", ""},  // another combination than Ctrl+C
      {"Ctrl+Alt+C", ""},
      {"F9", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    const ShortCut shortCut = TextToShortCut(row.text);
    // Every text must parse to a non-zero ShortCut before the lookup, so an unparsable row fails
    // here instead of passing as having no use.
    ASSERT_NE(shortCut, 0);
    EXPECT_EQ(CommonShortcutUse(shortCut).toStdString(), row.use);
    const QString warning = CommonShortcutWarning(shortCut);
    // An empty use means there must be no warning. Otherwise the warning must start with the key
    // as written in the row and must name its use.
    if (*row.use == '\0') {
      EXPECT_TRUE(warning.isEmpty());
    } else {
      EXPECT_TRUE(warning.startsWith(QString::fromUtf8(row.text) + " is a common shortcut")) << warning.toStdString();
      EXPECT_TRUE(warning.contains(QString::fromUtf8(row.use)));
    }
  }
}

}  // namespace
}  // namespace kesto
