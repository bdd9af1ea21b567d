// Snapping while a window is dragged: the rules on proposed rectangles, the
// component's creation rules, and a drag with the mouse.
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>
#include <vector>

#include "desktop/component_error.h"
#include "desktop/dock_rules.h"
#include "desktop/screen_docker.h"
#include "desktop/window_drag.h"

namespace kesto {
namespace {

// Takes a width and height but returns edges, so Rect(7, 300, 200, 100) is {7, 300, 207, 400}; a
// DockRect holds its right and bottom, not a size.
DockRect Rect(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }

// Every case runs with a reach of 10 pixels, and the boundary counts: left edges at 7 and -10 snap
// to 0 while 11 and -11 stay. When a work-area edge and a monitor edge are both in reach, the work
// area's wins even if it is farther: in the thin panel case the top at 3 is 3 from the monitor and
// 5 from the panel, and it lands on 8.
TEST(DockRules, ProposedRectangles) {
  const DockRect screen{0, 0, 1024, 768};
  const DockRect bottomBar{0, 0, 1024, 740};  // a 28-pixel panel at the bottom
  const DockRect leftBar{60, 0, 1024, 768};   // a 60-pixel panel on the left
  const DockRect thinTop{0, 8, 1024, 768};    // an 8-pixel panel at the top
  // Right of the first and 100 pixels lower, so its own top (100) and its work area's top (130)
  // are both in play, and its left edge at 1024 is shared with the first monitor's right.
  const DockRect second{1024, 100, 2304, 868};
  const DockRect secondWork{1024, 130, 2304, 868};  // its panel at the top
  struct Case {
    const char* name;
    DockRect proposed;
    DockRect monitor;
    DockRect work;
    // A bit set of the edges allowed to snap.
    TDockableTo edges;
    DockRect expected;
    // The edges the callback reported, in the order it reported them; comparing vectors makes that
    // order part of the expectation.
    std::vector<TScreenEdge> reported;
  };
  // Clears one edge's bit from kAllEdges; the cast back is needed because ~ and & yield an int.
  const auto allBut = [](TScreenEdge edge) { return static_cast<TDockableTo>(kAllEdges & ~static_cast<int>(edge)); };
  const Case cases[] = {
      {"left edge at 7 snaps to 0, width kept",
       Rect(7, 300, 200, 100),
       screen,
       bottomBar,
       kAllEdges,
       Rect(0, 300, 200, 100),
       {TScreenEdge::seLeft}},
      {"left edge at 11 stays", Rect(11, 300, 200, 100), screen, bottomBar, kAllEdges, Rect(11, 300, 200, 100), {}},
      {"left edge at -10 snaps to 0",
       Rect(-10, 300, 200, 100),
       screen,
       bottomBar,
       kAllEdges,
       Rect(0, 300, 200, 100),
       {TScreenEdge::seLeft}},
      {"left edge at -11 stays", Rect(-11, 300, 200, 100), screen, bottomBar, kAllEdges, Rect(-11, 300, 200, 100), {}},
      {"top edge at 10 snaps to 0",
       Rect(300, 10, 200, 100),
       screen,
       bottomBar,
       kAllEdges,
       Rect(300, 0, 200, 100),
       {TScreenEdge::seTop}},
      {"bottom at 748 moves up to the panel's edge at 740",
       Rect(300, 648, 200, 100),
       screen,
       bottomBar,
       kAllEdges,
       Rect(300, 640, 200, 100),
       {TScreenEdge::seBottom}},
      {"bottom at 730 moves down to the panel's edge",
       Rect(300, 630, 200, 100),
       screen,
       bottomBar,
       kAllEdges,
       Rect(300, 640, 200, 100),
       {TScreenEdge::seBottom}},
      {"bottom at 751 is out of both edges' reach",
       Rect(300, 651, 200, 100),
       screen,
       bottomBar,
       kAllEdges,
       Rect(300, 651, 200, 100),
       {}},
      {"bottom at 762 goes under the panel to the monitor's edge",
       Rect(300, 662, 200, 100),
       screen,
       bottomBar,
       kAllEdges,
       Rect(300, 668, 200, 100),
       {TScreenEdge::seBottom}},
      {"right edge at 1030 snaps to 1024",
       Rect(830, 300, 200, 100),
       screen,
       bottomBar,
       kAllEdges,
       Rect(824, 300, 200, 100),
       {TScreenEdge::seRight}},
      {"corner: left and top both snap",
       Rect(5, -3, 200, 100),
       screen,
       bottomBar,
       kAllEdges,
       Rect(0, 0, 200, 100),
       {TScreenEdge::seLeft, TScreenEdge::seTop}},
      {"near both sides: right wins over left",
       Rect(4, 300, 1015, 100),
       screen,
       bottomBar,
       kAllEdges,
       Rect(9, 300, 1015, 100),
       {TScreenEdge::seLeft, TScreenEdge::seRight}},
      {"near top and bottom: bottom wins",
       Rect(300, 2, 200, 735),
       screen,
       bottomBar,
       kAllEdges,
       Rect(300, 5, 200, 735),
       {TScreenEdge::seTop, TScreenEdge::seBottom}},
      {"panel on the left: 55 snaps beside it",
       Rect(55, 300, 200, 100),
       screen,
       leftBar,
       kAllEdges,
       Rect(60, 300, 200, 100),
       {TScreenEdge::seLeft}},
      {"panel on the left: 6 snaps to 0, under it",
       Rect(6, 300, 200, 100),
       screen,
       leftBar,
       kAllEdges,
       Rect(0, 300, 200, 100),
       {TScreenEdge::seLeft}},
      {"a thin panel: both edges in reach, the panel's wins",
       Rect(300, 3, 200, 100),
       screen,
       thinTop,
       kAllEdges,
       Rect(300, 8, 200, 100),
       {TScreenEdge::seTop}},
      {"a second monitor: its own left edge and its panel",
       Rect(1030, 135, 200, 100),
       second,
       secondWork,
       kAllEdges,
       Rect(1024, 130, 200, 100),
       {TScreenEdge::seLeft, TScreenEdge::seTop}},
      {"a second monitor: its top edge above its panel",
       Rect(1500, 96, 200, 100),
       second,
       secondWork,
       kAllEdges,
       Rect(1500, 100, 200, 100),
       {TScreenEdge::seTop}},
      {"a second monitor: 11 px from its edge stays",
       Rect(1035, 300, 200, 100),
       second,
       secondWork,
       kAllEdges,
       Rect(1035, 300, 200, 100),
       {}},
      {"a second monitor: its far corner",
       Rect(2108, 760, 200, 100),
       second,
       secondWork,
       kAllEdges,
       Rect(2104, 768, 200, 100),
       {TScreenEdge::seRight, TScreenEdge::seBottom}},
      {"left not dockable: stays at 7",
       Rect(7, 300, 200, 100),
       screen,
       bottomBar,
       allBut(TScreenEdge::seLeft),
       Rect(7, 300, 200, 100),
       {}},
      {"far off: no overflow, no snap",
       Rect(INT_MIN + 5, 300, 200, 100),
       screen,
       bottomBar,
       kAllEdges,
       Rect(INT_MIN + 5, 300, 200, 100),
       {}},
  };
  // Each case works on a copy of its proposed rectangle, because ApplyDockRules moves the
  // rectangle in place.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DockRect r = c.proposed;
    std::vector<TScreenEdge> reported;
    // The size goes in apart from the rectangle, and every expected rectangle keeps it, so
    // snapping moves and never resizes. In "near both sides" the left at 4 would snap to 0 and the
    // right at 1019 to 1024; the right wins, and keeping the width 1015 puts the left at 1024 -
    // 1015 = 9. For the INT_MIN case right - left is still 200, with no overflow.
    const int width = c.proposed.right - c.proposed.left, height = c.proposed.bottom - c.proposed.top;
    // The callback is called for each edge that came within reach, including one whose placement
    // lost to the opposite side, as "near both sides" reports both seLeft and seRight.
    const bool docked = ApplyDockRules(r, width, height, c.monitor, c.work, DockRules{c.edges, 10},
                                       [&](TScreenEdge edge) { reported.push_back(edge); });
    EXPECT_EQ(r, c.expected);
    EXPECT_EQ(reported, c.reported);
    // The return value is true exactly when at least one edge was reported.
    EXPECT_EQ(docked, !c.reported.empty());
  }
}

// A small frameless window, placed, shown and exposed (offscreen).
struct ShownWindow {
  QWidget window;
  // Showing the window and waiting for it to be exposed gives it a real geometry and screen before
  // a docker asks for them.
  ShownWindow(QPoint at = {200, 200}) {
    window.setWindowFlags(Qt::FramelessWindowHint);
    window.resize(120, 80);
    window.move(at);
    window.show();
    // EXPECT rather than ASSERT, since Google Test's fatal assertions cannot be used in a
    // constructor.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
};

// A docker is refused on a widget that has a parent and refused a second time on the same widget;
// the form the messages call TForm is here a plain parentless QWidget.
TEST(ScreenDocker, CreationErrors) {
  QWidget form;
  QWidget child(&form);
  try {
    TScreenDocker docker(&child);
    // Reached only if the constructor did not throw.
    FAIL() << "a docker on a child widget was created";
  } catch (const EComponentError& e) {
    EXPECT_STREQ(e.what(), "TScreenDocker can only be placed on a TForm.");
  }
  // The refused attempt on the child left the form free, so this docker is accepted.
  TScreenDocker first(&form);
  try {
    TScreenDocker second(&form);
    FAIL() << "a second docker was created";
  } catch (const EComponentError& e) {
    EXPECT_STREQ(e.what(), "Only one instance of TScreenDocker is allowed per form.");
  }
  // The refused second docker did not displace the first: Of still returns it.
  EXPECT_EQ(TScreenDocker::Of(&form), &first);
}

TEST(ScreenDocker, UsesTheWorkAreaOfItsScreenAndOnlyWhenActive) {
  ShownWindow shown;
  TScreenDocker docker(&shown.window);
  // The screen's available geometry, its area minus panels, is what the docker reports as the work
  // area of the monitor under the window.
  const QRect area = shown.window.screen()->availableGeometry();
  EXPECT_EQ(docker.MonitorUnder(shown.window.geometry())->workArea, area);

  std::vector<TScreenEdge> edges;
  // The edge arrives by reference, yet assigning to it changes neither the rectangle nor the edge
  // recorded; the expectations below still see seBottom.
  docker.OnDocked = [&](TScreenDocker*, TScreenEdge& edge) {
    edges.push_back(edge);
    edge = TScreenEdge::seTop;  // has no effect
  };
  // QRect::bottom() is top + height - 1, so area.bottom() + 1 is the area's lower boundary; the
  // top is set so the window's bottom lies 6 pixels past it, and Moving pulls it up those 6
  // pixels.
  QRect nearBottom(300, area.bottom() + 1 - 80 + 6, 120, 80);  // bottom edge 6 px below the area
  EXPECT_TRUE(docker.Moving(nearBottom));
  EXPECT_EQ(nearBottom, QRect(300, area.bottom() + 1 - 80, 120, 80));
  EXPECT_EQ(edges, std::vector<TScreenEdge>{TScreenEdge::seBottom});

  // With Active false, Moving reports no dock and leaves even a rectangle 7 pixels from the left
  // exactly as given.
  docker.Active = false;
  QRect nearLeft(7, 300, 120, 80);
  EXPECT_FALSE(docker.Moving(nearLeft));
  EXPECT_EQ(nearLeft, QRect(7, 300, 120, 80));
}

// The window system's monitors (a layer surface's outputs, X11's monitors
// with their work areas): the edges are those of the monitor under the
// dragged window, not of the one it started on.
TEST(ScreenDocker, TakesTheEdgesOfTheMonitorUnderTheWindow) {
  ShownWindow shown;
  TScreenDocker docker(&shown.window);
  // The second monitor starts at x 1280, 100 pixels lower, with a 30-pixel panel at its top. The
  // real window stays at 200, 200 on the first and is never moved, so each result below follows
  // from the proposed rectangle alone.
  const std::vector<MonitorArea> monitors = {{QRect(0, 0, 1280, 800), QRect(0, 0, 1280, 770)},
                                             {QRect(1280, 100, 1024, 768), QRect(1280, 130, 1024, 738)}};
  // Replaces the docker's own monitor query; the lambda refers to the local vector, so it must not
  // be called after this test ends.
  docker.Monitors = [&] { return monitors; };
  struct Case {
    const char* name;
    QPoint proposed;
    TDockArea area;
    QPoint expected;
  };
  for (const Case& c : {
           // The top-left 1286, 135 is 6 pixels right of the second monitor's left edge and 5
           // below its work area's top, so both snap, to 1280 and 130.
           Case{"second monitor: its left edge, its panel's edge", {1286, 135}, TDockArea::daWorkArea, {1280, 130}},
           Case{"second monitor: its far corner",
                {2304 - 120 + 3, 868 - 80 - 4},
                TDockArea::daWorkArea,
                {2304 - 120, 868 - 80}},
           Case{"first monitor's right edge, inner to the desktop",
                {1280 - 120 - 5, 300},
                TDockArea::daWorkArea,
                {1280 - 120, 300}},
           Case{"first monitor: above its panel", {300, 770 - 80 + 4}, TDockArea::daWorkArea, {300, 770 - 80}},
           Case{"whole monitors only: the panel's edge is no edge",
                {300, 770 - 80 + 4},
                TDockArea::daScreen,
                {300, 770 - 80 + 4}},
           Case{"whole monitors only: the monitor's bottom", {300, 800 - 80 - 3}, TDockArea::daScreen, {300, 800 - 80}},
       }) {
    SCOPED_TRACE(c.name);
    // Under daWorkArea the panel's edge at 770 catches a bottom at 774; under daScreen only the
    // monitor's edge at 800 counts, 26 away, so the same rectangle stays put.
    docker.DockArea = c.area;
    QRect proposed(c.proposed, QSize(120, 80));
    // The return value is ignored here; only where the rectangle ends up is checked.
    docker.Moving(proposed);
    EXPECT_EQ(proposed, QRect(c.expected, QSize(120, 80)));
  }

  // Without an answer Qt's screens stand.
  docker.Monitors = [] { return std::vector<MonitorArea>{}; };
  // An empty list makes the docker fall back on Qt's screens, so the monitor under the window has
  // the geometry of the window's QScreen.
  EXPECT_EQ(docker.MonitorUnder(shown.window.geometry())->geometry, shown.window.screen()->geometry());
}

TEST(WindowDrag, MouseDragSnapsOnlyWithTheDockerActive) {
  struct Case {
    const char* name;
    bool active;
    int expectedX;
  };
  // With the docker active the left edge dragged to 7 snaps to 0; with it off the window lands at
  // 7 as dragged. In both, y stays 150.
  for (const Case& c : {Case{"docker active", true, 0}, Case{"docker off", false, 7}}) {
    SCOPED_TRACE(c.name);
    ShownWindow shown;
    TScreenDocker docker(&shown.window);
    docker.Active = c.active;
    TWindowDrag drag(&shown.window);
    // Watch makes a press on the given widget start a drag, as Dragging() confirms just after the
    // press.
    drag.Watch(&shown.window);
    // Take hold 10 px into the window and drag its left edge to x = 7.
    QTest::mousePress(&shown.window, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(drag.Dragging());
    // The grip in global coordinates. Adding the offset from the window's top-left to (7, 150)
    // gives the pointer position that carries the top-left there, since the window moves as far as
    // the pointer does; from 200, 200 that offset is (-193, -50).
    const QPoint grip = shown.window.mapToGlobal(QPoint(10, 10));
    drag.Move(grip + QPoint(7 - shown.window.x(), 150 - shown.window.y()));
    QTest::mouseRelease(&shown.window, Qt::LeftButton, {}, QPoint(10, 10));
    // Releasing ends the drag; the position checked is where the last Move left it.
    EXPECT_FALSE(drag.Dragging());
    EXPECT_EQ(shown.window.pos(), QPoint(c.expectedX, 150));
    // The snap moved the window without resizing it.
    EXPECT_EQ(shown.window.size(), QSize(120, 80));
  }
}

TEST(WindowDrag, MovesWithoutPressDoNothing) {
  ShownWindow shown;
  TWindowDrag drag(&shown.window);
  // No press started a drag, so the point is ignored and the window stays where ShownWindow put
  // it.
  drag.Move(QPoint(400, 400));
  EXPECT_EQ(shown.window.pos(), QPoint(200, 200));
}

}  // namespace
}  // namespace kesto
