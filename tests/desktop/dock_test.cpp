// Snapping while a window is dragged: the rules on proposed rectangles, the
// component's creation rules, and a drag with the mouse.
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "desktop/component_error.h"
#include "desktop/dock_rules.h"
#include "desktop/screen_docker.h"
#include "desktop/window_drag.h"

namespace kesto {
namespace {

DockRect Rect(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }

TEST(DockRules, ProposedRectangles) {
  const DockRect workArea{0, 0, 1024, 740};  // taskbar at the bottom
  const DockRect leftBar{60, 0, 1280, 800};  // taskbar on the left
  struct Case {
    const char* name;
    DockRect proposed;
    DockRect area;
    TDockableTo edges;
    DockRect expected;
    std::vector<TScreenEdge> reported;
    std::pair<int, int> screen{0, 0};  // the monitor's left and top edges
  };
  const Case cases[] = {
      {"left edge at 7 snaps to 0, width kept",
       Rect(7, 300, 200, 100),
       workArea,
       kAllEdges,
       Rect(0, 300, 200, 100),
       {TScreenEdge::seLeft}},
      {"left edge at 11 stays", Rect(11, 300, 200, 100), workArea, kAllEdges, Rect(11, 300, 200, 100), {}},
      {"left edge at -10 snaps to 0",
       Rect(-10, 300, 200, 100),
       workArea,
       kAllEdges,
       Rect(0, 300, 200, 100),
       {TScreenEdge::seLeft}},
      {"left edge at -11 stays", Rect(-11, 300, 200, 100), workArea, kAllEdges, Rect(-11, 300, 200, 100), {}},
      {"top edge at 10 snaps to 0",
       Rect(300, 10, 200, 100),
       workArea,
       kAllEdges,
       Rect(300, 0, 200, 100),
       {TScreenEdge::seTop}},
      {"bottom at 748 moves up to the work area's 740",
       Rect(300, 648, 200, 100),
       workArea,
       kAllEdges,
       Rect(300, 640, 200, 100),
       {TScreenEdge::seBottom}},
      {"bottom at 751 stays", Rect(300, 651, 200, 100), workArea, kAllEdges, Rect(300, 651, 200, 100), {}},
      {"bottom at 730 moves down to 740",
       Rect(300, 630, 200, 100),
       workArea,
       kAllEdges,
       Rect(300, 640, 200, 100),
       {TScreenEdge::seBottom}},
      {"right edge at 1030 snaps to 1024",
       Rect(830, 300, 200, 100),
       workArea,
       kAllEdges,
       Rect(824, 300, 200, 100),
       {TScreenEdge::seRight}},
      {"corner: left and top both snap",
       Rect(5, -3, 200, 100),
       workArea,
       kAllEdges,
       Rect(0, 0, 200, 100),
       {TScreenEdge::seLeft, TScreenEdge::seTop}},
      {"near both sides: right wins over left",
       Rect(4, 300, 1015, 100),
       workArea,
       kAllEdges,
       Rect(9, 300, 1015, 100),
       {TScreenEdge::seLeft, TScreenEdge::seRight}},
      {"near top and bottom: bottom wins",
       Rect(300, 2, 200, 735),
       workArea,
       kAllEdges,
       Rect(300, 5, 200, 735),
       {TScreenEdge::seTop, TScreenEdge::seBottom}},
      {"taskbar on the left: still snaps to 0, under it",
       Rect(6, 300, 200, 100),
       leftBar,
       kAllEdges,
       Rect(0, 300, 200, 100),
       {TScreenEdge::seLeft}},
      {"a second monitor: left and top snap to its own edges",
       Rect(1286, 105, 200, 100),
       DockRect{1280, 100, 2304, 868},
       kAllEdges,
       Rect(1280, 100, 200, 100),
       {TScreenEdge::seLeft, TScreenEdge::seTop},
       {1280, 100}},
      {"a second monitor: 11 px from its edge stays",
       Rect(1291, 300, 200, 100),
       DockRect{1280, 100, 2304, 868},
       kAllEdges,
       Rect(1291, 300, 200, 100),
       {},
       {1280, 100}},
      {"left not dockable: stays at 7",
       Rect(7, 300, 200, 100),
       workArea,
       static_cast<TDockableTo>(kAllEdges & ~static_cast<int>(TScreenEdge::seLeft)),
       Rect(7, 300, 200, 100),
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DockRect r = c.proposed;
    std::vector<TScreenEdge> reported;
    const int width = c.proposed.right - c.proposed.left, height = c.proposed.bottom - c.proposed.top;
    const bool docked =
        ApplyDockRules(r, width, height, c.area, DockRules{c.edges, 10, c.screen.first, c.screen.second},
                       [&](TScreenEdge edge) { reported.push_back(edge); });
    EXPECT_EQ(r, c.expected);
    EXPECT_EQ(reported, c.reported);
    EXPECT_EQ(docked, !c.reported.empty());
  }
}

// A small frameless window, placed, shown and exposed (offscreen).
struct ShownWindow {
  QWidget window;
  ShownWindow(QPoint at = {200, 200}) {
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.resize(120, 80);
    window.move(at);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
};

TEST(ScreenDocker, CreationErrors) {
  QWidget form;
  QWidget child(&form);
  try {
    TScreenDocker docker(&child);
    FAIL() << "a docker on a child widget was created";
  } catch (const EComponentError& e) {
    EXPECT_STREQ(e.what(), "TScreenDocker can only be placed on a TForm.");
  }
  TScreenDocker first(&form);
  try {
    TScreenDocker second(&form);
    FAIL() << "a second docker was created";
  } catch (const EComponentError& e) {
    EXPECT_STREQ(e.what(), "Only one instance of TScreenDocker is allowed per form.");
  }
  EXPECT_EQ(TScreenDocker::Of(&form), &first);
}

TEST(ScreenDocker, UsesTheWorkAreaOfItsScreenAndOnlyWhenActive) {
  ShownWindow shown;
  TScreenDocker docker(&shown.window);
  const QRect area = shown.window.screen()->availableGeometry();
  EXPECT_EQ(docker.Area(), area);

  std::vector<TScreenEdge> edges;
  docker.OnDocked = [&](TScreenDocker*, TScreenEdge& edge) {
    edges.push_back(edge);
    edge = TScreenEdge::seTop;  // has no effect
  };
  QRect nearBottom(300, area.bottom() + 1 - 80 + 6, 120, 80);  // bottom edge 6 px below the area
  EXPECT_TRUE(docker.Moving(nearBottom));
  EXPECT_EQ(nearBottom, QRect(300, area.bottom() + 1 - 80, 120, 80));
  EXPECT_EQ(edges, std::vector<TScreenEdge>{TScreenEdge::seBottom});

  docker.Active = false;
  QRect nearLeft(7, 300, 120, 80);
  EXPECT_FALSE(docker.Moving(nearLeft));
  EXPECT_EQ(nearLeft, QRect(7, 300, 120, 80));
}

// A window system that knows the monitors better than Qt's screens (a layer
// surface's output) gives the area; without an answer Qt's screen stands.
TEST(ScreenDocker, TakesTheWindowSystemsMonitorWhenItKnowsOne) {
  ShownWindow shown;
  TScreenDocker docker(&shown.window);
  std::optional<QRect> known = QRect(1280, 100, 1024, 768);
  std::vector<bool> asked;
  docker.ScreenArea = [&](bool workArea) {
    asked.push_back(workArea);
    return known;
  };
  EXPECT_EQ(docker.Area(), *known);
  QRect nearCorner(1286, 105, 120, 80);
  EXPECT_TRUE(docker.Moving(nearCorner));
  EXPECT_EQ(nearCorner, QRect(1280, 100, 120, 80));
  QRect nearFarCorner(2304 - 120 + 3, 868 - 80 - 4, 120, 80);
  EXPECT_TRUE(docker.Moving(nearFarCorner));
  EXPECT_EQ(nearFarCorner, QRect(2304 - 120, 868 - 80, 120, 80));
  EXPECT_NE(std::find(asked.begin(), asked.end(), false), asked.end()) << "the monitor's own edges were never asked";

  known.reset();
  EXPECT_EQ(docker.Area(), shown.window.screen()->availableGeometry());
}

TEST(WindowDrag, MouseDragSnapsOnlyWithTheDockerActive) {
  struct Case {
    const char* name;
    bool active;
    int expectedX;
  };
  for (const Case& c : {Case{"docker active", true, 0}, Case{"docker off", false, 7}}) {
    SCOPED_TRACE(c.name);
    ShownWindow shown;
    TScreenDocker docker(&shown.window);
    docker.Active = c.active;
    TWindowDrag drag(&shown.window);
    drag.Watch(&shown.window);
    // Take hold 10 px into the window and drag its left edge to x = 7.
    QTest::mousePress(&shown.window, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(drag.Dragging());
    const QPoint grip = shown.window.mapToGlobal(QPoint(10, 10));
    drag.Move(grip + QPoint(7 - shown.window.x(), 150 - shown.window.y()));
    QTest::mouseRelease(&shown.window, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(drag.Dragging());
    EXPECT_EQ(shown.window.pos(), QPoint(c.expectedX, 150));
    EXPECT_EQ(shown.window.size(), QSize(120, 80));
  }
}

TEST(WindowDrag, MovesWithoutPressDoNothing) {
  ShownWindow shown;
  TWindowDrag drag(&shown.window);
  drag.Move(QPoint(400, 400));
  EXPECT_EQ(shown.window.pos(), QPoint(200, 200));
}

}  // namespace
}  // namespace kesto
