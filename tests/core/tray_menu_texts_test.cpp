// The pop-up menu and each of its submenus, opened in each language of the
// interface: every entry is drawn with glyphs (none as a box) and has room.
#include "core/tray_menu.h"

#include <QWidget>

#include <gtest/gtest.h>

#include "support/language_scope.h"
#include "support/text_fit_check.h"

namespace kesto::test {
namespace {

TEST(TrayMenuTexts, EveryEntryIsReadableInEachLanguage) {
  for (const LanguageCase& language : kUiLanguages) {
    SCOPED_TRACE(language.name);
    const LanguageScope shown(language.language);
    QWidget owner;
    const TrayMenu menus(&owner);
    for (QMenu* menu : {menus.menu, menus.NTransParent, menus.NTray, menus.NDefrag}) {
      menu->popup(QPoint(10, 10));
      const std::vector<std::string> problems = UnreadableTexts(*menu);
      EXPECT_TRUE(problems.empty()) << menu->objectName().toStdString() << ":" << DescribeProblems(problems);
      menu->hide();
    }
  }
}

}  // namespace
}  // namespace kesto::test
