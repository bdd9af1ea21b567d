#include "skinning/line_graph.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "gfx/raster.h"
#include "skinning/form_rgn.h"
#include "skinning/pixel_helpers.h"

namespace kesto {
namespace {

using gfx::PixelAt;

constexpr TColor kBack = clBlack;
constexpr TColor kGrid = RGBColor(0, 128, 0);
constexpr TColor kLine = clLime;
constexpr TColor kBase = clRed;

struct GraphFixture : ::testing::Test {
  TLineGraph graph;

  void Make(int w, int h, bool grid, bool base) {
    graph.resize(w, h);
    graph.Color = kBack;
    graph.Gridcolor = kGrid;
    graph.Linecolor = kLine;
    graph.Basecolor = kBase;
    graph.VisibleLine = {base, grid};
    graph.SetActive(false);  // resets, as the skin loader does
  }
  TColor At(int x, int y) const { return PixelAt(graph.GraphBitmap(), x, y); }
  bool ColumnIs(int x, int fromY, int toY, TColor c) const {
    for (int y = fromY; y <= toY; ++y) {
      if (At(x, y) != c) return false;
    }
    return true;
  }
};

TEST_F(GraphFixture, HundredPlotsAtTheTopAndZeroBelowTheBottomEdge) {
  Make(20, 100, false, false);
  graph.Position = 100;
  graph.Step();
  graph.Step();
  EXPECT_EQ(At(19, 0), kLine);
  EXPECT_EQ(At(18, 0), kLine);

  Make(20, 100, false, false);
  graph.Position = 0;  // y 100: the bottom edge, just outside the picture
  for (int i = 0; i < 3; ++i) graph.Step();
  EXPECT_TRUE(ColumnIs(19, 0, 99, kBack));
  EXPECT_TRUE(ColumnIs(17, 0, 99, kBack));
}

// A percentage p lies Height / 100 * p pixels above the bottom, to the nearest
// pixel with halves to the even neighbour, from the exact ratio: y = Height -
// round(Height * p / 100). The base line and the plotted point use the same rule.
TEST_F(GraphFixture, PointsRoundTheExactRatioHalvesToEven) {
  struct Case {
    const char* working;
    int height;
    std::int32_t percent;
    int y;
  } const cases[] = {
      {"59 * 50 / 100 = 29.5, even 30: y 59 - 30", 59, 50, 29},
      {"30 * 95 / 100 = 28.5, even 28: y 30 - 28", 30, 95, 2},
      {"42 * 75 / 100 = 31.5, even 32: y 42 - 32", 42, 75, 10},
      {"118 * 25 / 100 = 29.5, even 30: y 118 - 30", 118, 25, 88},
      {"213 * 50 / 100 = 106.5, even 106: y 213 - 106", 213, 50, 107},
      {"25 * 2 / 100 = 0.5, even 0: y 25 - 0", 25, 2, 25},
      {"25 * 6 / 100 = 1.5, even 2: y 25 - 2", 25, 6, 23},
      {"30 * 37 / 100 = 11.1, nearest 11: y 30 - 11", 30, 37, 19},
      {"59 * -50 / 100 = -29.5, even -30: y 59 + 30", 59, -50, 89},
      {"21 * 150 / 100 = 31.5, even 32: y 21 - 32", 21, 150, -11},
  };
  for (const Case& c : cases) {
    Make(6, c.height, false, false);
    graph.SetBaseline(c.percent);
    EXPECT_EQ(graph.BaselineY(), c.y) << c.working;
    graph.Position = c.percent;
    graph.Step();
    graph.Step();  // flat from x 3 to the right edge
    if (c.y >= 0 && c.y < c.height) {
      EXPECT_EQ(At(5, c.y), kLine) << c.working;
    }
  }
}

TEST_F(GraphFixture, ResetDrawsTheGridFromTheRightEdgeAndTheBaseLine) {
  Make(40, 30, true, true);
  graph.SetGridsize(15);
  graph.ResetGraph();
  EXPECT_EQ(graph.Gridsize(), 14);
  EXPECT_EQ(graph.BaselineY(), 15);
  // Vertical lines at W - 1, W - 1 - 14, ...
  EXPECT_EQ(test::ColumnsWith(graph.GraphBitmap().copy(0, 0, 40, 1), kGrid), (std::set<int>{11, 25, 39}));
  // Horizontal lines 14 apart from the base line, which is drawn over in red.
  EXPECT_EQ(At(0, 1), kGrid);
  EXPECT_EQ(At(0, 29), kGrid);
  EXPECT_EQ(At(0, 15), kBase);
  EXPECT_EQ(At(0, 14), kBack);
}

TEST_F(GraphFixture, VerticalGridLineScrollsInEverySevenStepsWithSpacing14) {
  Make(40, 10, true, false);
  graph.SetGridsize(15);
  graph.ResetGraph();
  graph.Position = 0;
  std::vector<int> stepsWithLine;
  for (int step = 1; step <= 21; ++step) {
    graph.Step();
    if (At(39, 0) == kGrid) stepsWithLine.push_back(step);
  }
  EXPECT_EQ(stepsWithLine, (std::vector<int>{7, 14, 21}));
  // The new lines continue the spacing of the reset picture.
  EXPECT_EQ(test::ColumnsWith(graph.GraphBitmap().copy(0, 0, 40, 1), kGrid), (std::set<int>{11, 25, 39}));
}

TEST_F(GraphFixture, GridSizesBelowTwoAreTakenAsTwo) {
  for (int size : {INT_MIN, -3, 0, 1, 2, 3}) {
    graph.SetGridsize(size);
    EXPECT_EQ(graph.Gridsize(), 2) << size;
  }
  Make(10, 10, true, true);
  graph.SetGridsize(1);
  graph.ResetGraph();
  graph.Step();  // the grid loops end
  EXPECT_EQ(At(9, 0), kGrid);
}

TEST_F(GraphFixture, AreaFillsUnderTheLineOneStepLate) {
  Make(20, 20, false, false);
  graph.Style = TStyle::area;
  graph.Position = 50;  // y 10
  graph.Step();
  graph.Step();
  EXPECT_TRUE(ColumnIs(18, 10, 19, kLine)) << "under the previous segment";
  EXPECT_TRUE(ColumnIs(17, 15, 19, kLine)) << "its middle column from the halved y";
  EXPECT_EQ(At(19, 10), kLine);
  EXPECT_TRUE(ColumnIs(19, 11, 19, kBack)) << "the newest segment waits for the next step";
  graph.Step();
  EXPECT_TRUE(ColumnIs(17, 10, 19, kLine));
  EXPECT_TRUE(ColumnIs(19, 11, 19, kBack));
}

TEST_F(GraphFixture, LineStyleLeavesTheAreaEmpty) {
  Make(20, 20, false, false);
  graph.Position = 50;
  for (int i = 0; i < 6; ++i) graph.Step();
  // Column 14 was drawn flat at y 10 two steps ago (the rise from the bottom
  // has scrolled further left).
  EXPECT_EQ(At(14, 10), kLine);
  EXPECT_TRUE(ColumnIs(14, 11, 19, kBack));
}

TEST_F(GraphFixture, StepShowsACopyAndRaisesOnUpdate) {
  Make(12, 8, false, false);
  int updates = 0;
  graph.OnUpdate = [&](TLineGraph&) { ++updates; };
  graph.Position = 100;
  graph.Step();
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(graph.Picture(), graph.GraphBitmap());
}

TEST_F(GraphFixture, BadSizesAndPositionsDoNotCrash) {
  struct Case {
    const char* name;
    int w, h;
  } const cases[] = {{"empty", 0, 0}, {"one pixel", 1, 1}, {"thin", 3, 1}, {"huge", 20000, 30}};
  for (const Case& c : cases) {
    Make(c.w, c.h, true, true);
    for (int position : {INT_MIN, -1, 0, 50, 101, INT_MAX}) {
      graph.Position = position;
      graph.Step();
    }
    EXPECT_EQ(graph.GraphBitmap().width(), c.w) << c.name;
  }
  graph.SetBaseline(INT_MAX);
  graph.Step();
  graph.SetBaseline(INT_MIN);
  graph.Step();
}

TEST_F(GraphFixture, ResizedGraphStartsOverAtTheNextStep) {
  Make(10, 10, false, false);
  graph.Step();
  graph.resize(30, 12);
  graph.Step();
  EXPECT_EQ(graph.GraphBitmap().size(), QSize(30, 12));
}

// On the window's background, a step is shown by moving the pixels the window
// already has and drawing the newest columns: whatever the line does, the
// window shows the graph's picture after every step, also after a reset.
TEST(LineGraphOnACanvas, TheWindowShowsEveryStep) {
  for (const TStyle style : {TStyle::line, TStyle::area}) {
    QWidget window;
    window.resize(60, 40);
    auto* background = new TFormRgn(&window);
    background->setGeometry(0, 0, 60, 40);
    background->SetPicture(gfx::NewBitmap(60, 40, RGBColor(90, 90, 90)));
    auto* graph = new TLineGraph(&window);
    graph->setGeometry(5, 6, 30, 20);
    graph->Color = kBack;
    graph->Gridcolor = kGrid;
    graph->Linecolor = kLine;
    graph->Style = style;
    graph->SetGridsize(6);
    graph->SetCanvas(background);
    graph->SetActive(false);
    graph->Loaded();
    window.show();
    test::Settle();
    const std::int32_t positions[] = {0, 100, 37, 38, 90, -20, 140, 50, 51, 3, 77, 12, 100, 0, 64, 65, 20};
    int step = 0;
    for (const std::int32_t position : positions) {
      if (++step == 9) graph->SetBaseline(30);  // a reset: the next step shows a new picture
      graph->Position = position;
      graph->Step();
      test::Settle();
      EXPECT_EQ(test::Shown(window).copy(graph->geometry()), graph->GraphBitmap())
          << (style == TStyle::line ? "line" : "area") << ", step " << step << ", position " << position;
    }
  }
}

}  // namespace
}  // namespace kesto
