// The window on several monitors, seen from outside: monitors made with
// RandR 1.5 inside one Xvfb screen (Qt's xcb plug-in makes a screen of
// each, and hears at once of one that goes), openbox, and tint2 with a
// panel at the bottom of each monitor.
#include <QThread>

#include <algorithm>

#include "e2e/gadget_fixture.h"

namespace kesto::test {
namespace {

using Monitors = std::vector<std::pair<QString, QRect>>;

class GadgetMonitorsE2E : public GadgetE2E {
 protected:
  void SetUp() override {}  // each test makes its desktop with its monitors

  bool StartDesktop(const Monitors& monitors) {
    monitors_ = monitors;
    desktop_ = std::make_unique<TestDesktop>();
    desktop_->SetScreenSize({2560, 1024});
    desktop_->PlanMonitors(monitors);
    if (desktop_->Start()) return true;
    ADD_FAILURE() << desktop_->Error();
    return false;
  }

  // tint2's panels: one at the bottom of each monitor.
  std::vector<QRect> Panels() const {
    std::vector<QRect> panels;
    for (const QString& id :
         QString::fromStdString(Run("xdotool", {"search", "--classname", "tint2"})).split('\n', Qt::SkipEmptyParts)) {
      const XWindowState panel = WindowState(*desktop_, id.trimmed().toStdString());
      if (panel.viewable && panel.rect.height() < 100) panels.push_back(panel.rect);
    }
    return panels;
  }

  // Wholly on one of the monitors left, and clear of every panel.
  ::testing::AssertionResult WhollyOnAMonitor(const QRect& window) const {
    const bool onOne = std::any_of(monitors_.begin(), monitors_.end(),
                                   [&](const auto& monitor) { return monitor.second.contains(window); });
    if (!onOne) return ::testing::AssertionFailure() << "on no monitor wholly";
    for (const QRect& panel : Panels())
      if (panel.intersects(window)) return ::testing::AssertionFailure() << "under a panel";
    return ::testing::AssertionSuccess();
  }

  void Remove(const QString& name) {
    ASSERT_TRUE(desktop_->RemoveMonitor(name)) << desktop_->Error();
    monitors_.erase(
        std::remove_if(monitors_.begin(), monitors_.end(), [&](const auto& monitor) { return monitor.first == name; }),
        monitors_.end());
  }

  bool WaitWhollyOnAMonitor(const GadgetProcess& gadget) const {
    return TestDesktop::WaitFor([&] { return bool(WhollyOnAMonitor(Window(gadget).rect)); }, 5000);
  }

  Monitors monitors_;
};

const QRect kLeft(0, 0, 1280, 1024);
const QRect kRight(1280, 0, 1280, 800);
const QPoint kGrip(150, 8);  // in the default skin's title strip: no widget, no hole

TEST_F(GadgetMonitorsE2E, ASavedPlaceOnAMonitorThatIsGoneComesBackWhole) {
  struct Case {
    const char* name;
    Monitors monitors;
    QPoint saved;  // on a monitor that is not there any more
  };
  const Case cases[] = {
      // The place of a window in the corner of a larger monitor, now on a
      // 1600x900 one: once a sliver under the panel.
      {"one monitor", {{"ONE", QRect(0, 0, 1600, 900)}}, {1575, 853}},
      {"two monitors, the third gone", {{"LEFT", kLeft}, {"RIGHT", kRight}}, {2700, 300}},
      {"three monitors, below the short one",
       {{"A", QRect(0, 0, 1024, 768)}, {"B", QRect(1024, 0, 1024, 1024)}, {"C", QRect(2048, 0, 512, 600)}},
       {2300, 900}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(StartDesktop(c.monitors));
    GadgetProcess* gadget =
        StartGadget({{"FormX", std::to_string(c.saved.x())}, {"FormY", std::to_string(c.saved.y())}});
    ASSERT_TRUE(gadget);
    EXPECT_TRUE(WaitWhollyOnAMonitor(*gadget)) << "at " << Window(*gadget).rect.x() << "," << Window(*gadget).rect.y();
    TearDown();
  }
}

TEST_F(GadgetMonitorsE2E, AMonitorRemovedWhileRunningTakesTheWindowAlong) {
  ASSERT_TRUE(StartDesktop({{"LEFT", kLeft}, {"RIGHT", kRight}}));
  GadgetProcess* gadget = StartGadget({{"FormX", "1800"}, {"FormY", "300"}});
  ASSERT_TRUE(gadget);
  ASSERT_EQ(Window(*gadget).rect.topLeft(), QPoint(1800, 300));
  Remove("RIGHT");
  EXPECT_TRUE(WaitWhollyOnAMonitor(*gadget)) << "at " << Window(*gadget).rect.x() << "," << Window(*gadget).rect.y();
  EXPECT_TRUE(kLeft.contains(Window(*gadget).rect));
  EXPECT_EQ(gadget->Terminate(), 0);
  EXPECT_TRUE(kLeft.contains(QRect(std::stoi(gadget->Setting("FormX")), std::stoi(gadget->Setting("FormY")), 1, 1)))
      << "the place saved is on the monitor left";
}

TEST_F(GadgetMonitorsE2E, SnapsToAMonitorsInnerEdgeAndToItsPanel) {
  ASSERT_TRUE(StartDesktop({{"LEFT", kLeft}, {"RIGHT", kRight}}));
  GadgetProcess* gadget = StartGadget({{"FormX", "600"}, {"FormY", "300"}, {"Snap", "1"}});
  ASSERT_TRUE(gadget);
  const QRect start = Window(*gadget).rect;
  const QPoint grip = start.topLeft() + kGrip;
  // The right edge let go 6 pixels short of the border between the monitors.
  const QPoint nearBorder(kLeft.right() + 1 - start.width() - 6, 300);
  Drag(grip, nearBorder + (grip - start.topLeft()));
  EXPECT_TRUE(TestDesktop::WaitFor([&] { return Window(*gadget).rect.right() == kLeft.right(); }, 3000))
      << "right edge at " << Window(*gadget).rect.right();

  // The bottom let go 5 pixels below the top of the right monitor's panel,
  // which is not the left one's.
  const std::vector<QRect> panels = Panels();
  const auto rightPanel = std::find_if(panels.begin(), panels.end(), [](const QRect& p) { return kRight.contains(p); });
  ASSERT_NE(rightPanel, panels.end()) << "tint2 put no panel on the right monitor";
  const QRect before = Window(*gadget).rect;
  const QPoint nearPanel(1600, rightPanel->top() - before.height() + 5);
  const QPoint hold = before.topLeft() + kGrip;
  Drag(hold, nearPanel + (hold - before.topLeft()));
  EXPECT_TRUE(TestDesktop::WaitFor([&] { return Window(*gadget).rect.bottom() == rightPanel->top() - 1; }, 3000))
      << "bottom at " << Window(*gadget).rect.bottom() << ", panel at " << rightPanel->top();
}

}  // namespace
}  // namespace kesto::test
