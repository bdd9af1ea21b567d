/*
 * Tests TALProgressBar by inspecting the picture it paints rather than the screen. The fixture
 * builds a borderless gauge with no text, a red bar bitmap and a blue background, then shows it at
 * a chosen size so it repaints. Checks look at which columns contain each colour. Further tests
 * cover GradientColor's interpolation and range error, the sunken border, the position text, and
 * sizes from zero up to very large.
 */
#include "skinning/progress_bar.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "gfx/raster.h"
#include "skinning/pixel_helpers.h"

namespace kesto {
namespace {

// A hidden widget gets its resize event only when shown; the gauge repaints there.
void Place(QWidget& widget, int w, int h) {
  widget.resize(w, h);
  widget.show();
}

using gfx::PixelAt;
using test::ColumnsWith;
using test::Range;

constexpr TColor kBar = clRed;
constexpr TColor kBackground = clBlue;

// A skin-style gauge: a bar picture, no border, no text.
struct GaugeFixture : ::testing::Test {
  // One gauge per test; loops call Make on it again, and Make does not reset Min or Max.
  TALProgressBar bar;

  void Make(int w, int h, TProgressDirection direction) {
    bar.SetShowBorder(false);
    bar.SetShowPosText(false);
    bar.SetBackgroundColor(kBackground);
    // The bitmap is smaller than the gauge, yet the tests expect every filled column to show bar
    // red.
    bar.SetBarBitmap(gfx::NewBitmap(7, 3, kBar));
    Place(bar, w, h);
    bar.SetDirection(direction);
  }
  const QImage& Shown() const { return bar.Picture(); }
};

TEST_F(GaugeFixture, LeftToRightAt30OfWidth100) {
  Make(100, 4, TProgressDirection::pdLeftToRight);
  bar.SetPosition(30);
  // Position 30 in the default 0..100 range fills 30 of 100 columns, 0 to 29.
  EXPECT_EQ(ColumnsWith(Shown(), kBar), Range(0, 29));
  EXPECT_EQ(ColumnsWith(Shown(), kBackground), Range(30, 99));
}

// 50 of 100 on 10 pixels fills 5. The pixel on the growing side must be bar, and the opposite
// corner background.
TEST_F(GaugeFixture, EachDirectionGrowsFromItsSide) {
  struct Case {
    const char* name;
    TProgressDirection direction;
    QPoint barPixel, backgroundPixel;
  } const cases[] = {
      {"left to right", TProgressDirection::pdLeftToRight, {0, 0}, {9, 9}},
      {"right to left", TProgressDirection::pdRightToLeft, {9, 0}, {0, 9}},
      {"top to bottom", TProgressDirection::pdTopToBottom, {0, 0}, {9, 9}},
      {"bottom to top", TProgressDirection::pdBottomToTop, {0, 9}, {9, 0}},
  };
  for (const Case& c : cases) {
    Make(10, 10, c.direction);
    bar.SetPosition(50);
    EXPECT_EQ(PixelAt(Shown(), c.barPixel.x(), c.barPixel.y()), kBar) << c.name;
    EXPECT_EQ(PixelAt(Shown(), c.backgroundPixel.x(), c.backgroundPixel.y()), kBackground) << c.name;
  }
}

// Dropping back from 40 to 0 must erase the earlier 4-pixel bar.
TEST_F(GaugeFixture, BottomToTopAtMinShowsOnlyTheBackground) {
  Make(10, 10, TProgressDirection::pdBottomToTop);
  bar.SetPosition(40);
  bar.SetPosition(0);
  EXPECT_TRUE(ColumnsWith(Shown(), kBar).empty());
}

TEST_F(GaugeFixture, MinEqualToMaxShowsNoBar) {
  Make(10, 2, TProgressDirection::pdLeftToRight);
  // Max is set before Min, so the range goes 0..100, then 0..50, then 50..50. With a zero-length
  // range the tests expect no bar, and Position still reports 50.
  bar.SetMax(50);
  bar.SetMin(50);
  bar.SetPosition(50);
  EXPECT_EQ(bar.Position(), 50);
  EXPECT_TRUE(ColumnsWith(Shown(), kBar).empty());
}

TEST_F(GaugeFixture, PositionsOutsideTheRangeAreIgnored) {
  Make(10, 2, TProgressDirection::pdLeftToRight);
  bar.SetPosition(60);
  // Both ends of the int range are rejected along with -1 and 101. Position stays 60, which fills
  // 6 of 10 columns (0 to 5).
  for (int p : {-1, 101, INT_MIN, INT_MAX}) bar.SetPosition(p);
  EXPECT_EQ(bar.Position(), 60);
  EXPECT_EQ(ColumnsWith(Shown(), kBar), Range(0, 5));
}

// The fill is (Position - Min) / (Max - Min) * length, to the nearest pixel
// with halves to the even neighbour, taken from the exact ratio: each working
// below is that ratio in whole numbers.
TEST_F(GaugeFixture, FillRoundsTheExactRatioHalvesToEven) {
  struct Case {
    const char* working;
    std::int32_t min, max, position;
    int width;
    bool border;
    int filled;
  } const cases[] = {
      {"59 * 100 / 200 = 29.5, half: even 30", 0, 200, 59, 100, false, 30},
      {"3 * 95 / 10 = 28.5, half: even 28", 0, 10, 3, 95, false, 28},
      {"7 * 54 / 12 = 31.5, half: even 32", 0, 12, 7, 54, false, 32},
      {"5 * 21 / 14 = 7.5, half: even 8", 0, 14, 5, 21, false, 8},
      {"11 * 77 / 14 = 60.5, half: even 60", 0, 14, 11, 77, false, 60},
      {"(-4 + 10) * 95 / 20 = 28.5, half: even 28", -10, 10, -4, 95, false, 28},
      {"border: 3 * (97 - 2) / 10 = 28.5, half: even 28", 0, 10, 3, 97, true, 28},
      {"1073741823 * 3 / 2147483647 = 1 + 1073741822/2147483647, below half: 1", 0, INT_MAX, 1073741823, 3, false, 1},
      {"1073741824 * 3 / 2147483647 = 1 + 1073741825/2147483647, above half: 2", 0, INT_MAX, 1073741824, 3, false, 2},
      {"2147483647 * 1 / 4294967295, just below half: 0", INT_MIN, INT_MAX, -1, 1, false, 0},
      {"2147483648 * 1 / 4294967295, just above half: 1", INT_MIN, INT_MAX, 0, 1, false, 1},
  };
  for (const Case& c : cases) {
    // With a border, both one-pixel edges are lost: a width of 97 leaves 95 to fill, starting at
    // column 1.
    Make(c.width, 4, TProgressDirection::pdLeftToRight);  // a border leaves two rows inside
    bar.SetShowBorder(c.border);
    bar.SetMin(c.min);
    bar.SetMax(c.max);
    bar.SetPosition(c.position);
    const int first = c.border ? 1 : 0;
    EXPECT_EQ(ColumnsWith(Shown(), kBar), Range(first, first + c.filled - 1)) << c.working;
  }
}

TEST_F(GaugeFixture, TransparentGaugeLeavesOutItsKeyColour) {
  Make(10, 2, TProgressDirection::pdLeftToRight);
  // The background is the key colour, so the unfilled columns 5 to 9 are the ones expected to show
  // it.
  bar.SetTransParent(true);
  bar.SetTransParentColor(clFuchsia);
  bar.SetBackgroundColor(clFuchsia);
  bar.SetPosition(50);
  EXPECT_TRUE(bar.Transparent());
  EXPECT_EQ(ColumnsWith(Shown(), clFuchsia), Range(5, 9));
}

// 101 columns form two segments of 50 and 51. Column 25 is pixel 26 of the first segment, and
// column 75 is pixel 75 − 50 + 1 = 26 of the second.
TEST(Gradient, ThreeColoursOnWidth101Use50And51Pixels) {
  TALProgressBar bar;
  bar.SetShowBorder(false);
  bar.SetShowPosText(false);
  Place(bar, 101, 2);
  const TColor c1 = RGBColor(0, 0, 0), c2 = RGBColor(100, 0, 0), c3 = RGBColor(100, 200, 0);
  bar.SetBarColor1(c1);
  bar.SetBarColor2(c2);
  bar.SetBarColor3(c3);
  bar.SetPosition(100);
  const QImage& shown = bar.Picture();
  EXPECT_EQ(PixelAt(shown, 0, 0), c1);
  EXPECT_EQ(PixelAt(shown, 49, 0), c2);  // end of the first segment of 50
  EXPECT_EQ(PixelAt(shown, 50, 1), c2);  // start of the second of 51
  EXPECT_EQ(PixelAt(shown, 100, 0), c3);
  EXPECT_EQ(PixelAt(shown, 25, 0), GradientColor(c1, c2, 26, 50));
  EXPECT_EQ(PixelAt(shown, 75, 0), GradientColor(c2, c3, 26, 51));
}

TEST(Gradient, ReversedDirectionsPutTheFirstColourWhereTheBarGrows) {
  TALProgressBar bar;
  bar.SetShowBorder(false);
  bar.SetShowPosText(false);
  Place(bar, 4, 11);
  bar.SetBarColorStyle(TBarColorStyle::cs2Colors);
  bar.SetDirection(TProgressDirection::pdBottomToTop);
  bar.SetPosition(100);
  // Growing upward, the first colour sits at the bottom row (10) and the second at the top row
  // (0).
  EXPECT_EQ(PixelAt(bar.Picture(), 0, 10), bar.BarColor1());
  EXPECT_EQ(PixelAt(bar.Picture(), 0, 0), bar.BarColor2());
}

// index runs from 1 to count. From 0 to 1 over 3 pixels, pixel 2 is half a step, which rounds away
// from zero to 1. From 255 to 0, the step of −127.5 rounds to −128, giving 127.
TEST(Gradient, ColorInterpolatesRoundingToNearest) {
  struct Case {
    const char* name;
    TColor a, b;
    int index, count;
    TColor expected;
  } const cases[] = {
      {"first pixel is the start", RGBColor(10, 0, 0), RGBColor(20, 0, 0), 1, 5, RGBColor(10, 0, 0)},
      {"last pixel is the end", RGBColor(10, 0, 0), RGBColor(20, 0, 0), 5, 5, RGBColor(20, 0, 0)},
      {"half rounds away from zero", RGBColor(0, 0, 0), RGBColor(1, 0, 0), 2, 3, RGBColor(1, 0, 0)},
      {"downwards", RGBColor(0, 255, 0), RGBColor(0, 0, 0), 2, 3, RGBColor(0, 127, 0)},
      {"one-pixel gradient is the start colour", clRed, clBlue, 1, 1, clRed},
      {"system colours resolve", clBtnFace, clBtnFace, 1, 2, RGBColor(212, 208, 200)},
  };
  for (const Case& c : cases) EXPECT_EQ(GradientColor(c.a, c.b, c.index, c.count), c.expected) << c.name;
}

TEST(Gradient, IndexOutsideTheCountIsARangeError) {
  // Index 0, index 6 of 5, and a negative index must each throw ERangeError with this exact
  // message.
  for (int index : {0, 6, -1}) {
    try {
      GradientColor(clRed, clBlue, index, 5);
      ADD_FAILURE() << index;
    } catch (const ERangeError& e) {
      EXPECT_STREQ(e.what(), "ColorIndex can't be less than 1 or greater than 5");
    }
  }
}

TEST(GaugeBorder, SunkenLinesInsideTheBounds) {
  TALProgressBar bar;
  bar.SetShowPosText(false);
  bar.SetBorderColor1(clRed);
  bar.SetBorderColor2(clLime);
  Place(bar, 5, 4);
  const QImage& p = bar.Picture();
  // Sunken: red along the top row and left column, lime along the bottom row (from column 1) and
  // the right column.
  EXPECT_EQ(ColumnsWith(p.copy(0, 0, 5, 1), clRed), Range(0, 4));
  EXPECT_EQ(PixelAt(p, 0, 3), clRed);
  EXPECT_EQ(ColumnsWith(p.copy(0, 3, 5, 1), clLime), Range(1, 4));
  EXPECT_EQ(PixelAt(p, 4, 1), clLime);
}

TEST(GaugeText, PercentageOfMax) {
  struct Case {
    const char* name;
    int max, position;
    bool percentage;
    const char* expected;
  } const cases[] = {
      {"plain position", 200, 50, false, "<50%"},
      {"share of Max", 200, 50, true, "<25%"},
      {"Max 0 shows 0", 0, 0, true, "<0%"},
      {"59 / 200 * 100 = 29.5, half: even 30", 200, 59, true, "<30%"},
      {"61 / 200 * 100 = 30.5, half: even 30", 200, 61, true, "<30%"},
      {"-7 / 14 * 100 = -50, whole", 14, -7, true, "<-50%"},
  };
  for (const Case& c : cases) {
    TALProgressBar bar;
    bar.SetPosTextPrefix("<");
    bar.SetPosTextSuffix("%");
    // Min is −10, yet the expected percentages divide Position by Max alone, e.g. 50 / 200 gives
    // 25, and Max 0 gives 0.
    bar.SetMin(-10);
    bar.SetMax(c.max);
    bar.SetPosition(c.position);
    bar.SetPercentage(c.percentage);
    EXPECT_EQ(bar.PosText(), c.expected) << c.name;
  }
}

TEST(GaugeText, DrawnInTheMiddle) {
  TALProgressBar bar;
  bar.SetShowBorder(false);
  // Bar and background are both white, so only the black text leaves ink. It is expected between
  // columns 20 and 60 of 80.
  bar.SetBarColorStyle(TBarColorStyle::cs1Color);
  bar.SetBarColor1(clWhite);
  bar.SetBackgroundColor(clWhite);
  Place(bar, 80, 30);
  bar.SetPosition(88);
  const auto inked = ColumnsWith(bar.Picture(), clBlack);
  ASSERT_FALSE(inked.empty());
  EXPECT_GT(*inked.begin(), 20);
  EXPECT_LT(*inked.rbegin(), 60);
}

TEST(GaugeSizes, ZeroNegativeAndHugeSizesPaintSafely) {
  for (QSize size : {QSize(0, 0), QSize(1, 1), QSize(2, 2), QSize(20000, 3), QSize(3, 5000)}) {
    TALProgressBar bar;
    Place(bar, size.width(), size.height());
    bar.SetPosition(77);
    bar.SetDirection(TProgressDirection::pdTopToBottom);
    bar.SetBarBitmap(gfx::NewBitmap(3, 3, clRed));
    bar.SetPosition(78);
    // Whatever the size, even 0×0 or 20000 wide, the picture must match the widget after direction
    // and bitmap changes.
    EXPECT_EQ(bar.Picture().size(), size);
  }
}

}  // namespace
}  // namespace kesto
