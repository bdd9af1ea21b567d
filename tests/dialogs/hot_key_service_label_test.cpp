// The hot-key page says how the keys are owned here: X11 grabs, the
// desktop's shortcut service (whose keys may differ and are changed in the
// desktop's settings), or nothing (commands to bind in the desktop's own
// key settings). Each text must fit under the boxes.
#include <QTest>

#include <gtest/gtest.h>

#include "dialogs/fake_set_form_host.h"
#include "dialogs/set_form.h"
#include "support/temp_dir.h"
#include "support/ui_language_pin.h"

namespace kesto {
namespace {

using Service = SetFormHost::HotKeyService;

TEST(HotKeyServiceLabel, SaysHowTheKeysAreOwnedAndFitsThePage) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  struct Case {
    const char* name;
    Service service;
    std::vector<const char*> lineHas;
    std::vector<const char*> detailsHave;
  };
  const Case cases[] = {
      {"X11 grabs", Service::X11Grabs, {"X11"}, {}},
      {"the desktop's portal", Service::DesktopPortal, {"デスクトップ", "設定"}, {"KDE", "ショートカット", "Kestomon"}},
      {"nothing",
       Service::None,
       {"使えません", "kestomon --toggle"},
       {"--toggle", "--optimise", "--tcp-list", "--set-time"}},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::FakeSetFormHost host(dir.File("kestomon.ini"));
    host.hotKeyService = c.service;
    TSetForm form(host);
    form.show();
    form.TreeView->setCurrentItem(form.TreeView->topLevelItem(0)->child(5));
    ASSERT_EQ(form.PageControl->currentWidget(), form.TabHotKey);

    const QLabel* label = form.LHotKeyService;
    ASSERT_TRUE(label->isVisible());
    for (const char* part : c.lineHas) EXPECT_TRUE(label->text().contains(QString::fromUtf8(part))) << part;
    for (const char* part : c.detailsHave) EXPECT_TRUE(label->toolTip().contains(QString::fromUtf8(part))) << part;
    // Wrapped at its width, the text needs no more height than it has, and
    // the label sits below the last box, inside the page.
    EXPECT_LE(label->heightForWidth(label->width()), label->height()) << label->text().toStdString();
    EXPECT_GE(label->y(), form.HKTime->geometry().bottom());
    EXPECT_LE(label->geometry().bottom(), label->parentWidget()->height());
  }
}

}  // namespace
}  // namespace kesto
