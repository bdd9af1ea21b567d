// The keeper on a real (offscreen) window: it moves the window only when
// the window lies wholly on no monitor, and leaves it alone without monitors.
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "desktop/screen_keeper.h"

namespace kesto {
namespace {

TEST(ScreenKeeper, MovesAWindowOnNoMonitorWhollyOntoOne) {
  QWidget window;
  window.setWindowFlags(Qt::FramelessWindowHint);
  window.resize(256, 176);
  TScreenKeeper keeper(&window);
  std::vector<MonitorArea> monitors = {{QRect(0, 0, 1600, 900), QRect(0, 0, 1600, 870)}};
  keeper.Monitors = [&] { return monitors; };
  struct Case {
    const char* name;
    QPoint at;
    bool moves;
    QPoint after;
  };
  for (const Case& c : {Case{"wholly on the monitor", {200, 150}, false, {200, 150}},
                        Case{"under the panel on purpose", {200, 724}, false, {200, 724}},
                        Case{"a sliver in the corner", {1575, 853}, true, {1344, 694}},
                        Case{"where an unplugged monitor was", {-1500, 300}, true, {0, 300}}}) {
    SCOPED_TRACE(c.name);
    window.move(c.at);
    EXPECT_EQ(keeper.Keep(), c.moves);
    EXPECT_EQ(window.pos(), c.after);
  }
  // A compositor with no output yet: the place is kept for when one comes.
  monitors.clear();
  window.move(5000, 5000);
  EXPECT_FALSE(keeper.Keep());
  EXPECT_EQ(window.pos(), QPoint(5000, 5000));
}

}  // namespace
}  // namespace kesto
