// Qt's own texts in the program's windows (the standard buttons, the edit
// boxes' context menus, the colour dialog) come from the program's own
// translation: Japanese under Japanese, Qt's English otherwise.
#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <memory>

#include "dialogs/fake_set_form_host.h"
#include "dialogs/set_form.h"
#include "support/temp_dir.h"
#include "support/ui_language_pin.h"

namespace kesto {
namespace {

// Collects the menu's texts, leaving out separators and cutting off the tab-separated shortcut, so
// they compare with Qt's bare labels.
QStringList ActionTexts(const QMenu& menu) {
  QStringList texts;
  for (const QAction* action : menu.actions())
    if (!action->isSeparator()) texts << action->text().section('\t', 0, 0);  // without the shortcut
  return texts;
}

// Collects the texts of every descendant of the given type, since findChildren searches
// recursively.
template <typename Widget>
QStringList TextsOf(const QWidget& parent) {
  QStringList texts;
  for (const Widget* child : parent.findChildren<Widget*>()) texts << child->text();
  return texts;
}

// With the Japanese pin held, the standard edit menu must offer these entries in Japanese. Each
// entry is checked only for presence, so order and extra entries do not matter.
TEST(QtOwnTexts, TheEditBoxesContextMenusAreJapanese) {
  const kesto::test::UiLanguagePin japanese;
  QLineEdit edit("abc");
  const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
  const QStringList texts = ActionTexts(*menu);
  for (const char* expected :
       {"元に戻す(&U)", "やり直し(&R)", "切り取り(&T)", "コピー(&C)", "貼り付け(&P)", "削除", "すべて選択"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected << " in " << texts.join(", ").toStdString();
}

TEST(QtOwnTexts, TheStandardButtonsAndTheColourDialogAreJapanese) {
  const kesto::test::UiLanguagePin japanese;
  QMessageBox box(QMessageBox::Question, "Kestomon", "?", QMessageBox::Ok | QMessageBox::Cancel);
  // OK stays in Latin letters under Japanese, while Cancel is translated.
  EXPECT_EQ(box.button(QMessageBox::Ok)->text(), "OK");
  EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QString::fromUtf8("キャンセル"));

  QColorDialog colours;
  // Forces Qt's widget-based dialog, so its buttons and labels exist as child widgets that can be
  // inspected.
  colours.setOption(QColorDialog::DontUseNativeDialog);
  const QStringList buttons = TextsOf<QPushButton>(colours);
  EXPECT_TRUE(buttons.contains(QString::fromUtf8("キャンセル"))) << buttons.join(", ").toStdString();
  EXPECT_TRUE(buttons.contains(QString::fromUtf8("作成した色に追加(&A)"))) << buttons.join(", ").toStdString();
  const QStringList labels = TextsOf<QLabel>(colours);
  EXPECT_TRUE(labels.contains(QString::fromUtf8("基本の色(&B)"))) << labels.join(", ").toStdString();
}

// The settings dialog's OK and Cancel buttons and its edit box's menu must follow the same
// translation as Qt's own dialogs.
TEST(QtOwnTexts, TheSettingsDialogHasNoEnglishButtonUnderJapanese) {
  const kesto::test::UiLanguagePin japanese;
  test::TempDir dir;
  test::FakeSetFormHost host{dir.File("kestomon.ini")};
  TSetForm form(host);
  EXPECT_EQ(form.Button1->text(), "OK");
  EXPECT_EQ(form.Button2->text(), QString::fromUtf8("キャンセル"));
  const std::unique_ptr<QMenu> menu(form.EdtHost->createStandardContextMenu());
  EXPECT_TRUE(ActionTexts(*menu).contains(QString::fromUtf8("すべて選択")));
}

// No language pin is held here, so the texts must be Qt's English ones.
TEST(QtOwnTexts, EnglishKeepsQtsOwnWords) {
  QMessageBox box(QMessageBox::Question, "Kestomon", "?", QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), "Cancel");
  QLineEdit edit("abc");
  const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
  EXPECT_TRUE(ActionTexts(*menu).contains("Select All"));
}

}  // namespace
}  // namespace kesto
