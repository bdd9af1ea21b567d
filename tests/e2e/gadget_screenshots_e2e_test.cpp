// The menu and every settings page as a user opens them, once under an
// English and once under a Japanese locale: each opens, shows its page,
// draws text and no box of a missing glyph. The pictures are kept for the
// documentation when KESTO_SCREENSHOT_DIR names a folder
// (scripts/take-screenshots.sh).
//
// Whether every text has its room is checked in the widget tests
// (dialog_texts_test, tray_menu_texts_test), which look at the same widgets
// in the same fonts and style, text by text.
#include <gtest/gtest.h>

#include <QImage>
#include <QThread>

#include <fstream>
#include <utility>

#include "dialogs/dialog_font.h"
#include "e2e/gadget_fixture.h"
#include "e2e/missing_glyph_finder.h"

namespace kesto::test {
namespace {

// Keyboard steps through the menu from no entry: going up from the bottom,
// 終了, 表示/非表示, 常にトップにする, 画面端に張り付く, 設定, then スキン.
constexpr int kUpToSettings = 5;
constexpr int kUpToSkins = 6;
// The pages in the order of the dialog's tree, which has the focus on
// opening with the first page chosen.
constexpr const char* kPages[] = {"interval", "network", "time", "memory", "design", "hotkeys", "mail"};

// The window manager's title bar and border belong to the picture of a window.
constexpr QMargins kFrame(1, 20, 1, 1);

bool IsTextDark(const QColor& c) { return c.red() < 90 && c.green() < 90 && c.blue() < 90; }

// The boxes of the fonts the program's windows use: the dialogs' own and
// the desktop's default (the menus), at the sizes a desktop gives them.
const MissingGlyphFinder& Boxes() {
  static const MissingGlyphFinder finder(DialogFont().families() << QFont().family(), 10, 16);
  return finder;
}

std::string Where(const std::vector<QPoint>& places) {
  std::string text;
  for (const QPoint& p : places) text += " (" + std::to_string(p.x()) + "," + std::to_string(p.y()) + ")";
  return text;
}

class GadgetScreenshotsE2E : public GadgetE2E {
 protected:
  // A point on the skin's picture, away from its widgets.
  static QPoint OnSkin(const XWindowState& window) { return window.rect.topLeft() + QPoint(30, 135); }

  // The program's windows besides the gadget, once they are there and at
  // least `minWidth` wide (a menu, or the dialog).
  QRect WaitPopup(const GadgetProcess& gadget, int minWidth) const {
    QRect area;
    TestDesktop::WaitFor([&] { return (area = PopupArea(gadget)).width() >= minWidth; }, 5000);
    return area.width() >= minWidth ? area : QRect();
  }

  // A screenshot of `area` once it differs from `before` (a null image for
  // any) and has stopped changing: a window or a page is seen after it has
  // been drawn in full.
  QImage ShotOf(const QRect& area, const QImage& before, const std::string& name) const {
    QImage shot;
    QImage last;
    int attempt = 0;
    TestDesktop::WaitFor(
        [&] {
          QThread::msleep(100);
          const QImage screen = Shot(name + "-" + std::to_string(attempt++));
          last = std::exchange(shot, screen.copy(area & screen.rect()));
          return shot == last && (before.isNull() || shot != before);
        },
        4000);
    return shot;
  }

  // What a page or menu must show: text, here dark pixels on the light
  // background, and more than one colour.
  static void ExpectDrawn(const QImage& shot, const std::string& what) {
    ASSERT_FALSE(shot.isNull()) << what;
    EXPECT_GT(CountPixels(shot, shot.rect(), IsTextDark), 150) << what << " shows no text";
    const QRgb corner = shot.pixel(shot.width() / 2, shot.height() / 2);
    EXPECT_LT(CountPixels(shot, shot.rect(), [&](const QColor& c) { return c.rgb() == corner; }),
              shot.width() * shot.height() * 95 / 100)
        << what << " is blank";
    const std::vector<QPoint> boxes = Boxes().Find(shot);
    EXPECT_TRUE(boxes.empty()) << what << " draws missing glyphs as boxes at" << Where(boxes);
  }

  // Opens the menu and the settings dialog, shows each page and closes it.
  void ShootEverything(const QString& locale, const std::string& suffix) {
    GadgetProcess& gadget = NewGadget({{"FormX", "120"}, {"FormY", "120"}});
    gadget.SetLocale(locale);
    ASSERT_TRUE(gadget.Start()) << gadget.Error();

    OpenMenuAt(OnSkin(Window(gadget)));
    const QRect menuArea = WaitPopup(gadget, 65);
    ASSERT_FALSE(menuArea.isEmpty()) << "a right-click on the skin opened no menu";
    const QImage menu = ShotOf(menuArea, {}, "menu");
    ExpectDrawn(menu, "the menu");
    if (!HasFailure()) KeepScreenshot(menu, menu.rect(), "menu-" + suffix);

    for (int i = 0; i < kUpToSettings; ++i) Xdotool({"key", "Up"});
    Xdotool({"key", "Return"});
    const QRect dialog = WaitPopup(gadget, 300);
    ASSERT_FALSE(dialog.isEmpty()) << "設定 opened no dialog";
    const QRect dialogShot = dialog.marginsAdded(kFrame);

    QImage previous;
    for (int page = 0; page < int(std::size(kPages)); ++page) {
      if (page > 0) Xdotool({"key", "Down"});
      const std::string name = std::string("settings-") + kPages[page] + "-" + suffix;
      const QImage shot = ShotOf(dialogShot, previous, name);
      ASSERT_NE(shot, previous) << name << ": the key did not turn the page";
      ExpectDrawn(shot, name);
      if (!HasFailure()) KeepScreenshot(shot, shot.rect(), name);
      previous = shot;
    }
    Xdotool({"key", "Escape"});
    EXPECT_TRUE(TestDesktop::WaitFor([&] { return PopupArea(gadget).isEmpty(); }, 3000)) << "Escape left the dialog";
    EXPECT_EQ(gadget.Terminate(), 0) << gadget.Output();
  }
};

// The finder sees what a user would see, in the menus' font and in the
// dialogs' own: a skin whose file name has no glyphs is listed in the skin
// menu as boxes, and so is a time server of such a name on its page.
TEST_F(GadgetScreenshotsE2E, BoxesOfMissingGlyphsAreSeenOnTheRealDesktop) {
  const QString name = CharacterWithoutGlyph() + CharacterWithoutGlyph();
  GadgetProcess& gadget = NewGadget({{"FormX", "120"}, {"FormY", "120"}, {"SNTPServer", name.toStdString()}});
  std::ofstream(gadget.File("skin/" + name.toStdString() + ".xml")) << "<skin/>\n";
  ASSERT_TRUE(gadget.Start()) << gadget.Error();

  OpenMenuAt(OnSkin(Window(gadget)));
  ASSERT_FALSE(WaitPopup(gadget, 65).isEmpty()) << "a right-click on the skin opened no menu";
  for (int i = 0; i < kUpToSkins; ++i) Xdotool({"key", "Up"});
  Xdotool({"key", "Right"});
  QThread::msleep(300);
  const QImage skins = ShotOf(PopupArea(gadget), {}, "skins");
  EXPECT_EQ(Boxes().Find(skins).size(), 2u) << "the boxes of the skin's name in the menu";
  Xdotool({"key", "Left"});
  Xdotool({"key", "Down"});  // from スキン to 設定
  Xdotool({"key", "Return"});
  const QRect dialog = WaitPopup(gadget, 300);
  ASSERT_FALSE(dialog.isEmpty()) << "設定 opened no dialog";
  Xdotool({"key", "Down"});
  Xdotool({"key", "Down"});  // 時刻合わせ
  QThread::msleep(300);
  const QImage time = ShotOf(dialog, {}, "time");
  EXPECT_EQ(Boxes().Find(time).size(), 2u) << "the boxes of the server's name on the page";
  Xdotool({"key", "Escape"});
  EXPECT_EQ(gadget.Terminate(), 0) << gadget.Output();
}

TEST_F(GadgetScreenshotsE2E, MenuAndSettingsPagesInEnglish) { ShootEverything("en_US.UTF-8", "en"); }

TEST_F(GadgetScreenshotsE2E, MenuAndSettingsPagesInJapanese) { ShootEverything("ja_JP.UTF-8", "ja"); }

}  // namespace
}  // namespace kesto::test
