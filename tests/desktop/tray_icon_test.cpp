// The tray icon: click rules, what reaches the notification area (picture,
// tip), and the light timer behind the click timing.
#include <QMenu>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "desktop/cool_tray_icon.h"
#include "desktop/qt_tray_backend.h"
#include "desktop/simple_timer.h"
#include "desktop/tray_icon_image.h"

namespace kesto {
namespace {

using N = TrayNotification;

// A reference dynamic_cast throws std::bad_cast instead of returning null when the backend is of
// another type.
QSystemTrayIcon& QtTray(TCoolTrayIcon& icon) { return dynamic_cast<QtTrayBackend&>(icon.Backend()).Tray(); }

// A tray icon whose events are written to a log, one word each.
struct TrayFixture {
  // owner is declared before tray, so it is built first and destroyed after the tray that refers
  // to it.
  QWidget owner;
  // Qt's tray whatever the desktop of the test run has (a session bus, X11).
  TCoolTrayIcon tray{&owner, [](TrayBackend::Sink sink) { return std::make_unique<QtTrayBackend>(std::move(sink)); }};
  std::vector<std::string> log;

  explicit TrayFixture(bool withDblClick) {
    // A fixed cursor lets OnMouseDown check the reported coordinates. A 40 ms double-click time
    // keeps Settle at 120 ms.
    tray.CursorPos = [] { return QPoint(1100, 790); };
    tray.DoubleClickTime = 40;
    tray.OnClick = [this](TCoolTrayIcon*) { log.push_back("click"); };
    // Whether OnDblClick is set decides when a single click fires, as the Sequences cases show.
    if (withDblClick) tray.OnDblClick = [this](TCoolTrayIcon*) { log.push_back("dblclick"); };
    tray.OnMouseDown = [this](TCoolTrayIcon*, Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
      log.push_back(std::string("down") + Name(b));
      EXPECT_EQ(QPoint(x, y), QPoint(1100, 790));
    };
    tray.OnMouseUp = [this](TCoolTrayIcon*, Qt::MouseButton b, Qt::KeyboardModifiers, int, int) {
      log.push_back(std::string("up") + Name(b));
    };
  }
  // Any button other than left or right is logged as "M".
  static const char* Name(Qt::MouseButton b) { return b == Qt::LeftButton ? "L" : b == Qt::RightButton ? "R" : "M"; }
  void Send(std::initializer_list<N> notifications) {
    for (N n : notifications) tray.HandleNotification(n);
  }
  // Lets the click timer run out.
  void Settle() { QTest::qWait(tray.DoubleClickTime * 3); }
};

TEST(TrayClicks, Sequences) {
  struct Case {
    const char* name;
    bool withDblClick;
    std::vector<N> sequence;
    std::vector<std::string> beforeTimeout;
    std::vector<std::string> afterTimeout;
  };
  const Case cases[] = {
      {"single click, no double-click handler: click at the release",
       false,
       {N::LeftDown, N::LeftUp},
       {"downL", "click", "upL"},
       {}},
      {"double click, no double-click handler: one click only",
       false,
       {N::LeftDown, N::LeftUp, N::LeftDoubleClick, N::LeftUp},
       {"downL", "click", "upL", "upL"},
       {}},
      {"single click with a double-click handler: click after the double-click time",
       true,
       {N::LeftDown, N::LeftUp},
       {"downL", "upL"},
       {"click"}},
      {"double click with a double-click handler: only the double click",
       true,
       {N::LeftDown, N::LeftUp, N::LeftDoubleClick, N::LeftUp},
       {"downL", "upL", "dblclick", "upL"},
       {}},
      {"release without a press on the icon: no click", false, {N::LeftUp}, {"upL"}, {}},
      {"right button: down, then up", false, {N::RightDown, N::RightUp}, {"downR", "upR"}, {}},
      {"middle button: down, then up", false, {N::MiddleDown, N::MiddleUp}, {"downM", "upM"}, {}},
  };
  // Each case starts with a fresh fixture. The log is checked right after the notifications, then
  // after Settle with afterTimeout appended. For example, with a double-click handler, LeftDown
  // and LeftUp log "downL" and "upL" at once, and "click" only when the 40 ms timer runs out.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrayFixture f(c.withDblClick);
    for (N n : c.sequence) f.tray.HandleNotification(n);
    EXPECT_EQ(f.log, c.beforeTimeout);
    f.Settle();
    std::vector<std::string> all = c.beforeTimeout;
    all.insert(all.end(), c.afterTimeout.begin(), c.afterTimeout.end());
    EXPECT_EQ(f.log, all);
  }
}

TEST(TrayClicks, DisabledRaisesNothingAndShowsNoMenu) {
  TrayFixture f(false);
  QMenu menu;
  menu.addAction("x");
  f.tray.SetPopupMenu(&menu);
  // While disabled, neither handlers nor the menu respond, even after the click timer has had time
  // to run.
  f.tray.Enabled = false;
  f.Send({N::LeftDown, N::LeftUp, N::LeftDoubleClick, N::RightDown, N::RightUp, N::MouseMove});
  f.Settle();
  EXPECT_TRUE(f.log.empty());
  EXPECT_FALSE(menu.isVisible());
}

TEST(TrayClicks, RightButtonDownPopsUpTheMenu) {
  TrayFixture f(false);
  QMenu menu;
  menu.addAction("x");
  f.tray.SetPopupMenu(&menu);
  f.Send({N::RightDown});
  EXPECT_TRUE(menu.isVisible());
  menu.hide();
  f.Send({N::RightUp});
  EXPECT_EQ(f.log, (std::vector<std::string>{"downR", "upR"}));
}

TEST(TrayClicks, DoubleClickTriggersTheMenuDefaultEntry) {
  TrayFixture f(false);
  QMenu menu;
  int triggered = 0;
  QAction* preferred = menu.addAction("open");
  QObject::connect(preferred, &QAction::triggered, [&] { ++triggered; });
  menu.setDefaultAction(preferred);
  f.tray.SetPopupMenu(&menu);
  // No OnDblClick handler is set, so the double click triggers the menu's default action, exactly
  // once.
  f.Send({N::LeftDown, N::LeftUp, N::LeftDoubleClick, N::LeftUp});
  EXPECT_EQ(triggered, 1);
}

// What QSystemTrayIcon reports: a press (Trigger) and a second press
// (DoubleClick). With no button held the report counts as a whole click.
TEST(TrayClicks, ActivationReportsMakeOneToggle) {
  TrayFixture f(false);
  int toggles = 0;
  f.tray.OnClick = [&](TCoolTrayIcon*) { ++toggles; };
  // A Trigger report with no button held counts as a whole click at once.
  emit QtTray(f.tray).activated(QSystemTrayIcon::Trigger);
  EXPECT_EQ(toggles, 1);
  emit QtTray(f.tray).activated(QSystemTrayIcon::Trigger);
  // The second Trigger gives the second toggle; the DoubleClick adds only an extra "upL", so the
  // count stays 2 after Settle.
  emit QtTray(f.tray).activated(QSystemTrayIcon::DoubleClick);
  f.Settle();
  EXPECT_EQ(toggles, 2);
  emit QtTray(f.tray).activated(QSystemTrayIcon::Context);
  emit QtTray(f.tray).activated(QSystemTrayIcon::MiddleClick);
  // Each Trigger logs a down and up of the left button. Context and MiddleClick log a down and up
  // of the right and middle buttons.
  EXPECT_EQ(f.log, (std::vector<std::string>{"downL", "upL", "downL", "upL", "upL", "downR", "upR", "downM", "upM"}));
}

TEST(TrayHover, EnterMoveAndExit) {
  TrayFixture f(false);
  QPoint cursor(1100, 790);
  f.tray.CursorPos = [&] { return cursor; };
  f.tray.OnMouseEnter = [&](TCoolTrayIcon*) { f.log.push_back("enter"); };
  f.tray.OnMouseExit = [&](TCoolTrayIcon*) { f.log.push_back("exit"); };
  f.tray.OnMouseMove = [&](TCoolTrayIcon*, Qt::KeyboardModifiers, int, int) { f.log.push_back("move"); };
  f.tray.SetWantEnterExitEvents(true);
  f.Send({N::MouseMove, N::MouseMove});
  // While the cursor stays put, 60 ms passes with no exit.
  QTest::qWait(60);
  EXPECT_EQ(f.log, (std::vector<std::string>{"enter", "move", "move"}));
  cursor = QPoint(10, 10);
  // Once CursorPos returns a point away from the icon, "exit" must arrive within a second.
  QTRY_COMPARE_WITH_TIMEOUT(f.log.size(), std::size_t(4), 1000);
  EXPECT_EQ(f.log.back(), "exit");
}

TEST(TrayHint, CutTo127CharactersAndOnlyWhenShown) {
  struct Case {
    const char* name;
    std::string hint;
    bool show;
    std::string expected;
  };
  std::string jp;
  for (int i = 0; i < 200; ++i) jp += "メ";
  std::string jp127;
  for (int i = 0; i < 127; ++i) jp127 += "メ";
  // The cut counts characters: 200 "メ", three UTF-8 bytes each, become 127 characters, or 381
  // bytes. A hidden hint is empty both in EffectiveHint and in Qt's tool tip.
  const Case cases[] = {
      {"200 characters become 127", std::string(200, 'a'), true, std::string(127, 'a')},
      {"127 characters stay", std::string(127, 'b'), true, std::string(127, 'b')},
      {"Japanese is cut by characters, not bytes", jp, true, jp127},
      {"not shown: empty", "CPU 5%", false, ""},
      {"empty stays empty", "", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget owner;
    TCoolTrayIcon tray(&owner);
    tray.SetShowHint(c.show);
    tray.SetHint(c.hint);
    EXPECT_EQ(tray.EffectiveHint(), c.expected);
    EXPECT_EQ(QtTray(tray).toolTip().toStdString(), c.expected);
  }
}

TEST(TrayIcon, LiveTipStandsInForTheHintUncut) {
  QWidget owner;
  TCoolTrayIcon tray(&owner);
  tray.SetHint("Kestomon");
  const QString live = QStringLiteral("Kestomon\nCPU 12%\n") + QString(200, u'x');
  // The live tip replaces the hint at full length. Turning the hint off clears it, and clearing
  // the live tip brings the hint back.
  tray.SetLiveTip(live);
  EXPECT_EQ(QtTray(tray).toolTip(), live) << "not cut to the hint's length";
  tray.RefreshIcon();
  EXPECT_EQ(QtTray(tray).toolTip(), live) << "a refresh of the icon keeps it";
  tray.SetShowHint(false);
  EXPECT_EQ(QtTray(tray).toolTip(), QString());
  tray.SetShowHint(true);
  tray.SetLiveTip(QString());
  EXPECT_EQ(QtTray(tray).toolTip(), QStringLiteral("Kestomon")) << "without it the hint is back";
}

TEST(TrayIconImage, KeyColourBecomesTransparent) {
  QImage bitmap(16, 16, QImage::Format_RGB32);
  bitmap.fill(qRgb(255, 0, 255));
  bitmap.setPixel(6, 3, qRgb(0, 0, 255));
  // Only the exact key colour (255, 0, 255) becomes transparent. (255, 0, 254) stays opaque.
  bitmap.setPixel(0, 0, qRgb(255, 0, 254));  // one step off the key: kept
  QIcon icon;
  EXPECT_TRUE(IconFromBitmap(bitmap, icon, clFuchsia));
  const QImage image = TrayImageFromBitmap(bitmap, clFuchsia);
  EXPECT_EQ(image.size(), QSize(16, 16));
  EXPECT_EQ(image.pixel(6, 3), qRgba(0, 0, 255, 255));
  EXPECT_EQ(image.pixel(0, 0), qRgba(255, 0, 254, 255));
  EXPECT_EQ(qAlpha(image.pixel(7, 3)), 0);
  EXPECT_EQ(qAlpha(image.pixel(15, 15)), 0);
  EXPECT_FALSE(icon.isNull());
  EXPECT_EQ(icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32).pixel(6, 3), qRgba(0, 0, 255, 255));
}

TEST(TrayIconImage, OnlyTheTopLeft16x16AreUsed) {
  QImage small(8, 20, QImage::Format_RGB32);
  small.fill(qRgb(1, 2, 3));
  // From an 8x20 bitmap, only columns 0-7 and rows 0-15 are copied into the 16x16 picture. The
  // columns it does not cover are transparent.
  const QImage image = TrayImageFromBitmap(small, clFuchsia);
  EXPECT_EQ(image.pixel(7, 15), qRgba(1, 2, 3, 255));
  EXPECT_EQ(qAlpha(image.pixel(8, 0)), 0);  // not covered by the bitmap
}

// Made again in the picture of the last time, nothing of which is left;
// a copy of that picture still shown elsewhere keeps its pixels.
TEST(TrayIconImage, MadeAgainInItsOwnPicture) {
  QImage first(16, 16, QImage::Format_RGB32);
  first.fill(qRgb(10, 20, 30));
  QImage second(16, 16, QImage::Format_RGB32);
  second.fill(qRgb(255, 0, 255));
  second.setPixel(4, 5, qRgb(40, 50, 60));

  QImage made;
  TrayImageFromBitmap(first, clFuchsia, made);
  const uchar* memory = made.constBits();
  TrayImageFromBitmap(second, clFuchsia, made);
  // Same address: the picture was rewritten in place, not reallocated.
  EXPECT_EQ(made.constBits(), memory);
  EXPECT_EQ(made, TrayImageFromBitmap(second, clFuchsia));

  // shown now shares the data, so the next call must write elsewhere and leave shown's pixels
  // intact.
  const QImage shown = made;
  TrayImageFromBitmap(first, clFuchsia, made);
  EXPECT_EQ(shown, TrayImageFromBitmap(second, clFuchsia));
  EXPECT_EQ(made, TrayImageFromBitmap(first, clFuchsia));
}

// The tray number is scaled to the tray's size by hand: pixel for pixel what
// Qt's fast scaling gives, for the sizes trays use, up and down, square or
// not; the memory of a picture of the same size is used again.
TEST(TrayIconImage, ScaledNearestAsQtScalesFast) {
  QImage picture(16, 16, QImage::Format_ARGB32);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) picture.setPixel(x, y, qRgba(x * 16, y * 16, 7, (x + y) % 3 ? 255 : 0));
  QImage kept;
  for (const QSize size :
       {QSize(22, 22), QSize(24, 24), QSize(20, 20), QSize(32, 32), QSize(12, 12), QSize(16, 16), QSize(17, 17),
        QSize(48, 48), QSize(1, 1), QSize(24, 18), QSize(9, 30), QSize(64, 64), QSize(26, 26), QSize(30, 30)}) {
    ScaleNearest(picture, size, kept);
    // Compared premultiplied: Qt keeps no colour where a pixel is transparent.
    EXPECT_EQ(kept.convertToFormat(QImage::Format_ARGB32_Premultiplied),
              picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                  .convertToFormat(QImage::Format_ARGB32_Premultiplied))
        << size.width() << " x " << size.height();
  }
  const uchar* memory = kept.constBits();
  // 30x30 is the last size in the loop, so the same size reuses the same memory.
  ScaleNearest(picture, QSize(30, 30), kept);
  EXPECT_EQ(kept.constBits(), memory);
  // A zero size leaves a null image.
  ScaleNearest(picture, QSize(0, 0), kept);
  EXPECT_TRUE(kept.isNull());
}

TEST(TrayIcon, NoIconShowsABlankPicture) {
  QWidget owner;
  TCoolTrayIcon tray(&owner);
  tray.SetIcon(QIcon());
  // An empty icon still gives Qt a non-null icon, transparent at its centre.
  ASSERT_FALSE(QtTray(tray).icon().isNull());
  const QImage shown = QtTray(tray).icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(qAlpha(shown.pixel(8, 8)), 0);
}

TEST(TrayIcon, StartupAppliesTheStoredVisibility) {
  QWidget owner;
  TCoolTrayIcon tray(&owner);
  tray.SetIconVisible(true);
  bool askedToShow = false;
  // Startup passes the stored visibility to OnStartup as show and returns what the handler leaves
  // there. The second handler sets it to false, and Startup then returns false.
  tray.OnStartup = [&](TCoolTrayIcon*, bool& show) { askedToShow = show; };
  EXPECT_TRUE(tray.Startup());
  EXPECT_TRUE(askedToShow);
  EXPECT_TRUE(tray.IconVisible());
  tray.HideIcon();
  EXPECT_FALSE(tray.IconVisible());
  tray.OnStartup = [](TCoolTrayIcon*, bool& show) { show = false; };
  EXPECT_FALSE(tray.Startup());
}

TEST(TrayIcon, CyclesThroughTheIconList) {
  QWidget owner;
  TCoolTrayIcon tray(&owner);
  for (int i = 0; i < 3; ++i) tray.IconList.push_back(BlankTrayIcon());
  // With three pictures, index 7 is clamped to 2. Cycling then wraps, so the first tick goes from
  // 2 to 0, giving 0, 1, 2, 0.
  tray.SetIconIndex(7);
  EXPECT_EQ(tray.IconIndex(), 2);  // clamped to the last picture
  std::vector<int> seen;
  tray.OnCycle = [&](TCoolTrayIcon* sender) { seen.push_back(sender->IconIndex()); };
  tray.SetCycleInterval(5);
  tray.SetCycleIcons(true);
  QTRY_VERIFY_WITH_TIMEOUT(seen.size() >= 4, 2000);
  tray.SetCycleIcons(false);
  EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 4), (std::vector<int>{0, 1, 2, 0}));
}

TEST(TrayIcon, MinimisingTheOwnerHidesItToTheTray) {
  QWidget owner;
  owner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
  TCoolTrayIcon tray(&owner);
  // Minimising the owner must hide it, show the tray icon, and clear the minimised state.
  tray.MinimizeToTray = true;
  owner.setWindowState(Qt::WindowMinimized);
  QTRY_VERIFY_WITH_TIMEOUT(!owner.isVisible(), 1000);
  EXPECT_TRUE(tray.IconVisible());
  EXPECT_FALSE(owner.windowState().testFlag(Qt::WindowMinimized));
}

TEST(SimpleTimer, IntervalZeroSuspendsAndEnableNeedsAnInterval) {
  TSimpleTimer timer;
  int ticks = 0;
  timer.OnTimer = [&](TSimpleTimer*) { ++ticks; };
  // Enable with an interval of 0 leaves the timer disabled.
  timer.SetInterval(0);
  timer.Enable();
  EXPECT_FALSE(timer.Enabled());
  timer.SetInterval(5);
  timer.Enable();
  QTRY_VERIFY_WITH_TIMEOUT(ticks > 0, 1000);
  // Setting 0 on an enabled timer stops it but keeps it enabled, so a new interval resumes ticking
  // without another Enable.
  timer.SetInterval(0);
  EXPECT_FALSE(timer.Running());
  EXPECT_TRUE(timer.Enabled());
  const int frozen = ticks;
  QTest::qWait(30);
  EXPECT_EQ(ticks, frozen);
  timer.SetInterval(5);  // resumes
  QTRY_VERIFY_WITH_TIMEOUT(ticks > frozen, 1000);
  timer.Disable();
  EXPECT_FALSE(timer.Running());
}

}  // namespace
}  // namespace kesto
