// Level and upright lines take a shortcut through one rectangle fill; the
// graph draws each step into the frame before the shown one. Both must give
// the pixels of the general rules.
#include <gtest/gtest.h>

#include <algorithm>

#include "gfx/raster.h"
#include "skinning/format_float.h"
#include "skinning/line_graph.h"

namespace kesto {
namespace {

constexpr TColor kPaper = clWhite;
constexpr TColor kInk = clBlack;

// The pen's rule: a square of `width` pixels, reaching width / 2 to the left
// of and above each point, at every step from the start up to, and not
// including, the end point.
QImage ReferenceLine(int w, int h, int x0, int y0, int x1, int y1, int width) {
  QImage image = gfx::NewBitmap(w, h, kPaper);
  const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  const int sx = (x1 > x0) - (x1 < x0), sy = (y1 > y0) - (y1 < y0);
  for (int i = 0; i < steps; ++i) {
    const int px = x0 + sx * i - width / 2, py = y0 + sy * i - width / 2;
    for (int y = py; y < py + width; ++y)
      for (int x = px; x < px + width; ++x) gfx::SetPixel(image, x, y, kInk);
  }
  return image;
}

TEST(LevelAndUprightLines, MatchThePenRule) {
  struct Case {
    const char* name;
    int x0, y0, x1, y1, width;
  } const cases[] = {
      {"rightwards, thin", 2, 3, 15, 3, 1},
      {"leftwards, thin", 15, 3, 2, 3, 1},
      {"downwards, thin", 4, 1, 4, 18, 1},
      {"upwards, thin", 4, 18, 4, 1, 1},
      {"a graph's blanking column, width 2", 19, 0, 19, 20, 2},
      {"width 3 upwards", 7, 12, 7, 2, 3},
      {"width 4 leftwards", 12, 9, 1, 9, 4},
      {"one step", 5, 5, 6, 5, 1},
      {"clipped at every edge", -5, 10, 40, 10, 3},
      {"starting below the picture", 3, 40, 3, 10, 2},
      {"wholly outside", 30, -4, 30, 50, 1},
      {"far beyond any picture", -2000000000, 8, 2000000000, 8, 1},
  };
  for (const Case& c : cases) {
    QImage drawn = gfx::NewBitmap(20, 20, kPaper);
    gfx::Line(drawn, c.x0, c.y0, c.x1, c.y1, kInk, c.width);
    if (c.x0 > -1000 && c.x1 < 1000) {
      EXPECT_EQ(drawn, ReferenceLine(20, 20, c.x0, c.y0, c.x1, c.y1, c.width)) << c.name;
    } else {
      EXPECT_EQ(drawn, ReferenceLine(20, 20, -10, 8, 30, 8, 1)) << c.name;
    }
  }
}

struct GraphFrames : ::testing::Test {
  TLineGraph graph;
  GraphFrames() {
    graph.resize(30, 12);
    graph.Color = kPaper;
    graph.Linecolor = kInk;
    graph.Gridcolor = RGBColor(0, 128, 0);
    graph.VisibleLine = {true, true};
    graph.SetGridsize(6);
    graph.SetActive(false);
  }
  void Step(int position) {
    graph.Position = position;
    graph.Step();
  }
};

// A frame someone still holds (the window painting it, a test) keeps its
// pixels: the step after the next one draws into a copy of it instead.
TEST_F(GraphFrames, AHeldFrameIsNeverDrawnInto) {
  Step(10);
  const QImage held = graph.Picture();
  const QImage heldPixels = held.copy();
  for (int p : {90, 40, 75, 0, 55}) Step(p);
  EXPECT_EQ(held, heldPixels);
  EXPECT_EQ(graph.Picture(), graph.GraphBitmap());
}

// Nobody else holding them, two frames take turns and no step copies a
// whole picture.
TEST_F(GraphFrames, TwoFramesTakeTurns) {
  Step(10);
  Step(20);
  const uchar* first = graph.Picture().constBits();
  Step(30);
  const uchar* second = graph.Picture().constBits();
  Step(40);
  EXPECT_NE(first, second);
  EXPECT_EQ(graph.Picture().constBits(), first);
}

// Scrolling by two frames from the one before gives the same picture as a
// graph that scrolls the frame it shows.
TEST_F(GraphFrames, StepsScrollTheLastFrame) {
  const int positions[] = {0, 100, 50, 25, 75, 10, 90, 33, 66, 50, 50, 0};
  for (int p : positions) Step(p);
  const QImage before = graph.Picture().copy();
  Step(80);
  // Everything but the two newest columns and the segment redrawn into the
  // third and fourth from the right moved two pixels to the left.
  EXPECT_EQ(graph.Picture().copy(0, 0, 30 - 4, 12), before.copy(2, 0, 30 - 4, 12));
}

TEST(WholeNumberFormatting, GivesTheDigitsOfTheNumber) {
  struct Case {
    const char* name;
    const char* format;
    double value;
    const char* text;
  } const cases[] = {
      {"a percentage", "0", 42.0, "42"},
      {"zero", "0", 0.0, "0"},
      {"zero where digits are optional", "#", 0.0, ""},
      {"negative zero", "0.0", -0.0, "0.0"},
      {"decimals of a whole number", "0.00", 7.0, "7.00"},
      {"negative", "0", -15.0, "-15"},
      {"largest exact whole number", "0.0", 9007199254740991.0, "9007199254740991.0"},
      {"beyond the exact whole numbers", "0", 9007199254740992.0, "9007199254740992"},
      {"twenty digits", "0", 1e20, "100000000000000000000"},
      {"a fraction still rounds", "0", 59.5, "60"},
      {"a fraction still rounds halves away from zero", "0.0", 0.25, "0.3"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFloat(c.format, c.value), c.text) << c.name;
}

}  // namespace
}  // namespace kesto
