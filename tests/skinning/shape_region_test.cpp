/*
 * Tests for turning a picture into a window shape: pixels not in the key colour form horizontal
 * runs, identical neighbouring rows merge into one band, and past a rectangle limit the shape is
 * simplified to a larger cover. TFormRgn builds such a region from its picture and applies it as
 * the widget's mask, and the transparency tests map a percent to an alpha and a window opacity.
 * Regions are compared by area, so how Qt splits them into rectangles does not matter.
 */
#include "skinning/shape_region.h"

#include <gtest/gtest.h>

#include <random>

#include "skinning/form_rgn.h"
#include "skinning/pixel_helpers.h"
#include "skinning/transparent_skin.h"

namespace kesto {
namespace {

using test::Picture;

// The symmetric difference is empty only when both regions cover the same pixels.
bool SameArea(const QRegion& a, const QRegion& b) { return (a ^ b).isEmpty(); }

QRegion Rects(std::initializer_list<QRect> rects) {
  QRegion r;
  for (const QRect& rect : rects) r += rect;
  return r;
}

// '.' is the key colour and '#' solid; each run is {row, first column, end column exclusive}. A
// solid column-0 pixel followed by a key pixel yields no run, column 0 starting a longer run
// counts, and a one-pixel-wide picture yields nothing.
TEST(ShapeRegion, RunsOfTheScan) {
  struct Case {
    const char* name;
    QImage picture;
    std::vector<TShapeRun> runs;
  } const cases[] = {
      {"whole first row clear", Picture({"....", "####", "####"}), {{1, 0, 4}, {2, 0, 4}}},
      {"clear, solid, solid, clear", Picture({".##."}), {{0, 1, 3}}},
      {"solid up to the last column", Picture({"..##"}), {{0, 2, 4}}},
      {"lone column-0 pixel adds nothing", Picture({"#..."}), {}},
      {"lone column-0 pixel beside a later run", Picture({"#.#."}), {{0, 2, 3}}},
      {"column 0 as the start of a longer run", Picture({"##.."}), {{0, 0, 2}}},
      {"several runs of a row", Picture({"#.##.#"}), {{0, 2, 4}, {0, 5, 6}}},
      {"one pixel wide gives nothing", Picture({"#", "#"}), {}},
      {"only the key colour", Picture({"...", "..."}), {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShapeRuns(c.picture, c.picture.width(), c.picture.height(), clFuchsia), c.runs) << c.name;
  }
}

// Rows 1 and 2 hold the same run 1..3 and merge into one 2x2 rectangle; row 3 keeps only column 3,
// its column-0 pixel being dropped.
TEST(ShapeRegion, RegionCoversTheRuns) {
  const QImage picture = Picture({"....", ".##.", ".##.", "#..#"});
  const TShapeRegion shape = BuildShapeRegion(picture, 4, 4, clFuchsia);
  EXPECT_TRUE(SameArea(shape.region, Rects({QRect(1, 1, 2, 2), QRect(3, 3, 1, 1)})));
  EXPECT_EQ(shape.rects, 2) << "identical rows are one band";
  EXPECT_FALSE(shape.simplified);
}

TEST(ShapeRegion, FullySolidPictureIsItsRectangle) {
  const QImage picture = gfx::NewBitmap(1920, 1080, clRed);
  const TShapeRegion shape = BuildShapeRegion(picture, 1920, 1080, clFuchsia);
  EXPECT_TRUE(SameArea(shape.region, QRegion(0, 0, 1920, 1080)));
  EXPECT_EQ(shape.rects, 1);
}

// The 4x1 picture is all key colour inside a 6x2 area: columns 4-5 of row 0 and all of row 1 lie
// outside it and count as solid, then everything moves by (10, 20). A zero or negative area gives
// an empty region.
TEST(ShapeRegion, AreaBeyondThePictureIsSolidAndOffsetMoves) {
  const QImage picture = Picture({"...."});
  const TShapeRegion shape = BuildShapeRegion(picture, 6, 2, clFuchsia, QPoint(10, 20));
  EXPECT_TRUE(SameArea(shape.region, Rects({QRect(14, 20, 2, 1), QRect(10, 21, 6, 1)})));
  EXPECT_TRUE(BuildShapeRegion(QImage(), 0, 0, clFuchsia).region.isEmpty());
  EXPECT_TRUE(BuildShapeRegion(picture, -5, -5, clFuchsia).region.isEmpty());
}

// A fixed seed keeps the noise, about half black, the same on each run.
TEST(ShapeRegion, TooManyRectanglesAreSimplifiedNeverEmptied) {
  std::mt19937 random(7);
  QImage noise = gfx::NewBitmap(200, 100, clFuchsia);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) {
      if (random() % 2 == 0) gfx::SetPixel(noise, x, y, clBlack);
    }
  }
  const TShapeRegion exact = BuildShapeRegion(noise, 200, 100, clFuchsia);
  ASSERT_GT(exact.rects, 1000);
  for (int limit : {1000, 50, 1}) {
    const TShapeRegion simple = BuildShapeRegion(noise, 200, 100, clFuchsia, {}, limit);
    EXPECT_TRUE(simple.simplified) << limit;
    EXPECT_LE(simple.rects, limit) << limit;
    EXPECT_EQ(simple.exactRects, exact.rects);
    // Simplifying may only add area, never lose any of the exact shape.
    EXPECT_TRUE((exact.region - simple.region).isEmpty()) << "covers the exact shape, " << limit;
    EXPECT_FALSE(simple.region.isEmpty());
  }
}

// Eight one-pixel runs at columns 1, 3, ..., 15 against a limit of 3 become one span from the
// first solid column to the end, 15 wide.
TEST(ShapeRegion, ASingleRowWithTooManyRunsKeepsItsOutline) {
  const QImage comb = Picture({".#.#.#.#.#.#.#.#"});
  const TShapeRegion simple = BuildShapeRegion(comb, 16, 1, clFuchsia, {}, 3);
  EXPECT_TRUE(simple.simplified);
  EXPECT_TRUE(SameArea(simple.region, QRegion(1, 0, 15, 1)));
}

TEST(FormRgn, BuildsAndAppliesTheWindowMask) {
  QWidget window;
  window.resize(4, 3);
  TFormRgn rgn(&window);
  rgn.resize(4, 3);
  rgn.ApplyRegion();  // no region yet: nothing
  EXPECT_TRUE(window.mask().isEmpty());

  rgn.SetPicture(Picture({"....", ".ww.", "wwww"}));
  rgn.BuildRegion();
  rgn.ApplyRegion();
  ASSERT_TRUE(rgn.Region().has_value());
  EXPECT_TRUE(SameArea(window.mask(), Rects({QRect(1, 1, 2, 1), QRect(0, 2, 4, 1)})));

  // The key colour is the control's: white now cuts, magenta stays (the
  // magenta pixel alone in column 0 of row 1 is left out of the shape).
  rgn.SetTransparentColor(clWhite);
  rgn.BuildRegion();
  rgn.ApplyRegion();
  // Row 0, all magenta, is now solid; row 1 keeps only column 3; row 2, all white, is cut.
  EXPECT_TRUE(SameArea(window.mask(), Rects({QRect(0, 0, 4, 1), QRect(3, 1, 1, 1)})));
}

TEST(FormRgn, SimplifiedShapeIsReported) {
  QWidget window;
  TFormRgn rgn(&window);
  // Every other row holds two runs: 40 000 rectangles.
  QImage stripes = gfx::NewBitmap(8, 40000, clFuchsia);
  for (int y = 0; y < 40000; y += 2) {
    gfx::FillRect(stripes, 1, y, 3, y + 1, clBlack);
    gfx::FillRect(stripes, 5, y, 7, y + 1, clBlack);
  }
  rgn.SetPicture(stripes);
  rgn.resize(8, 40000);
  std::string warning;
  // The hook is set before BuildRegion, which reports the exact count through it.
  rgn.OnWarning = [&](const std::string& message) { warning = message; };
  rgn.BuildRegion();
  EXPECT_NE(warning.find("40000"), std::string::npos) << warning;
  EXPECT_LE(rgn.LastBuild().rects, kMaxShapeRects);
  EXPECT_FALSE(rgn.Region()->isEmpty());
}

TEST(Transparency, AlphaTable) {
  const int alphas[] = {255, 229, 204, 178, 153, 127, 102, 76, 51, 25};
  // Alpha is 255 * (100 - t) / 100 truncated: 10 gives 229.5, so 229, and 50 gives 127.5, so 127.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(AlphaOfTransparency(std::uint8_t(i * 10)), alphas[i]) << i * 10;
  EXPECT_EQ(AlphaOfTransparency(100), 0);
  EXPECT_EQ(AlphaOfTransparency(101), 255) << "out of range counts as opaque";
}

// The opacity goes on the child's top-level window, which is also the widget the hook receives.
TEST(Transparency, SetsTheWindowOpacityAndRunsTheHook) {
  QWidget window;
  QWidget child(&window);
  TTransparentSkin skin(&child);
  EXPECT_EQ(skin.Transparency, 10);
  int flushed = 0;
  skin.AfterApply = [&](QWidget& w) {
    EXPECT_EQ(&w, &window);
    ++flushed;
  };
  skin.SetTransparencyAndApply(50);
  EXPECT_NEAR(window.windowOpacity(), 127 / 255.0, 0.002);
  EXPECT_EQ(flushed, 1);

  // When Supported says no, the value is still stored, but neither the opacity nor the hook is
  // touched.
  skin.Supported = [] { return false; };
  skin.SetTransparencyAndApply(90);
  EXPECT_EQ(skin.Transparency, 90);
  EXPECT_NEAR(window.windowOpacity(), 127 / 255.0, 0.002) << "unsupported: left as it was";
  EXPECT_EQ(flushed, 1);
}

}  // namespace
}  // namespace kesto
