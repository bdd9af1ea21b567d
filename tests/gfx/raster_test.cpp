/*
 * Tests the raster helpers on tiny bitmaps. Each test draws white on black and compares the exact
 * set of white pixels, which Inked collects, with the expected points.
 */
#include "gfx/raster.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <utility>

namespace kesto::gfx {
namespace {

constexpr TColor kBg = clBlack;
constexpr TColor kInk = clWhite;

using Points = std::set<std::pair<int, int>>;

// Points are stored as x, y pairs in a set, so the order of drawing does not matter.
Points Inked(const QImage& image) {
  Points points;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (PixelAt(image, x, y) == kInk) points.insert({x, y});
    }
  }
  return points;
}

// In every case, the pixels from the start up to but excluding the end point are drawn.
TEST(Line, LeavesOutTheEndPoint) {
  struct Case {
    const char* name;
    int x0, y0, x1, y1, width;
    Points expected;
  } const cases[] = {
      {"horizontal", 1, 1, 4, 1, 1, {{1, 1}, {2, 1}, {3, 1}}},
      {"horizontal leftwards", 4, 1, 1, 1, 1, {{4, 1}, {3, 1}, {2, 1}}},
      {"vertical", 2, 0, 2, 3, 1, {{2, 0}, {2, 1}, {2, 2}}},
      {"diagonal", 0, 0, 3, 3, 1, {{0, 0}, {1, 1}, {2, 2}}},
      {"zero length draws nothing", 3, 3, 3, 3, 1, {}},
      {"two wide vertical covers the column to its left", 3, 0, 3, 2, 2, {{2, 0}, {3, 0}, {2, 1}, {3, 1}}},
      {"clipped at the top-left", -2, -2, 2, 2, 1, {{0, 0}, {1, 1}}},
  };
  for (const Case& c : cases) {
    QImage image = NewBitmap(6, 6, kBg);
    Line(image, c.x0, c.y0, c.x1, c.y1, kInk, c.width);
    EXPECT_EQ(Inked(image), c.expected) << c.name;
  }
}

TEST(Line, PenJoinsSegmentsWithoutGaps) {
  QImage image = NewBitmap(6, 6, kBg);
  Pen pen(image, kInk);
  pen.MoveTo(4, 0);
  // The end point of this segment is left out, but the next segment starts there and draws it, so
  // the corner is filled.
  pen.LineTo(0, 0);
  pen.LineTo(0, 3);
  EXPECT_EQ(Inked(image), (Points{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 0}, {0, 1}, {0, 2}}));
}

TEST(FillRect, CoversLeftTopButNotRightBottom) {
  QImage image = NewBitmap(5, 5, kBg);
  // The arguments are left, top, right and bottom, so only x from 1 to 2 on row 1 is filled.
  FillRect(image, 1, 1, 3, 2, kInk);
  EXPECT_EQ(Inked(image), (Points{{1, 1}, {2, 1}}));
}

TEST(CopyRect, ScrollsWithinOnePicture) {
  QImage image = NewBitmap(6, 1, kBg);
  for (int x = 0; x < 6; ++x) SetPixel(image, x, 0, RGBColor(std::uint8_t(x), 0, 0));
  // Four pixels are copied from x = 2 onto x = 0 in the same image, so the source and destination
  // overlap. The reds at x from 0 to 3 become 2 to 5.
  CopyRect(image, 0, 0, image, 2, 0, 4, 1);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(RedOf(PixelAt(image, x, 0)), x + 2) << x;
  EXPECT_EQ(RedOf(PixelAt(image, 5, 0)), 5);  // beyond the copy: unchanged
}

TEST(DrawTransparent, LeavesOutTheKeyColour) {
  QImage dest = NewBitmap(3, 1, kBg);
  QImage source = NewBitmap(3, 1, clFuchsia);
  SetPixel(source, 1, 0, kInk);
  // Source pixels in the key colour leave the destination's pixels as they were.
  DrawTransparent(dest, 0, 0, source, clFuchsia);
  EXPECT_EQ(PixelAt(dest, 0, 0), kBg);
  EXPECT_EQ(PixelAt(dest, 1, 0), kInk);
  EXPECT_EQ(PixelAt(dest, 2, 0), kBg);
}

TEST(Tile, RepeatsFromTheTopLeft) {
  QImage tile = NewBitmap(2, 2, kBg);
  SetPixel(tile, 0, 0, kInk);
  QImage dest = NewBitmap(5, 3, clRed);
  Tile(dest, tile);
  // The 2 by 2 tile repeats every two pixels from (0, 0), and the tiles at the right and bottom
  // edges are cut off.
  EXPECT_EQ(Inked(dest), (Points{{0, 0}, {2, 0}, {4, 0}, {0, 2}, {2, 2}, {4, 2}}));
  EXPECT_EQ(PixelAt(dest, 1, 1), kBg);
}

// Everything clips: the sanitizer build turns any stray write into a failure.
TEST(Clipping, BadSizesAndPositionsNeverWriteOutside) {
  QImage image = NewBitmap(4, 4, kBg);
  QImage big = NewBitmap(9, 9, kInk);
  QImage empty;
  // INT_MIN and INT_MAX are included so that any overflow in the clipping arithmetic shows up
  // under the sanitizer.
  const int extremes[] = {INT_MIN, -100000, -5, -1, 0, 3, 4, 5, 100000, INT_MAX};
  for (int a : extremes) {
    for (int b : extremes) {
      Line(image, a, b, b, a, kInk, 1);
      Line(image, a, 0, b, 3, kInk, 2);
      Line(image, 0, a, 3, b, kInk, INT_MAX);
      FillRect(image, a, b, b, a, kInk);
      CopyRect(image, a, b, big, b, a, a, b);
      CopyRect(image, a, b, image, 0, 0, 4, 4);
      DrawTransparent(image, a, b, big, kBg);
      SetPixel(image, a, b, kInk);
      // An empty image must be a harmless target, too.
      Line(empty, a, b, b, a, kInk);
      FillRect(empty, a, b, b, a, kInk);
    }
  }
  EXPECT_EQ(image.size(), QSize(4, 4));
  // A negative width gives a null image rather than a bitmap.
  EXPECT_TRUE(NewBitmap(-3, 7, kInk).isNull());
  Tile(image, empty);
  Tile(empty, image);
}

}  // namespace
}  // namespace kesto::gfx
