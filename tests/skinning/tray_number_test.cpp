/*
 * Checks how the tray icon's text is made and drawn. MakeTrayText turns a choice number and a set
 * of measured values into short text, or into no value when the icon should keep its last text;
 * SensorTrayText does the same for one sensor reading. RenderTrayNumber draws such text in an ink
 * colour on clFuchsia into a 16 by 16 picture, either a new one or one passed in for reuse.
 * test::ColumnsWith reports which columns of a picture hold ink.
 */
#include "skinning/tray_number.h"

#include <gtest/gtest.h>

#include <cmath>

#include "gfx/raster.h"
#include "skinning/pixel_helpers.h"

namespace kesto {
namespace {

using test::Range;
using test::Union;

// Bytes in a MiB, for stating memory sizes below.
constexpr std::int64_t kMB = 1048576;
constexpr TColor kInk = clBlue;

// Each case starts from default TSkinValues and sets only the field that its choice reads.
TEST(MakeTrayText, TextOfEachChoice) {
  struct Case {
    const char* name;
    int choice;
    std::function<void(TSkinValues&)> set;
    std::optional<std::string> expected;
  } const cases[] = {
      {"none keeps the last text", 0, [](TSkinValues&) {}, std::nullopt},
      {"outside the choices keeps the last text", 11, [](TSkinValues&) {}, std::nullopt},
      {"negative choice keeps the last text", -1, [](TSkinValues&) {}, std::nullopt},
      {"system resources not available", 1, [](TSkinValues&) {}, "101"},
      {"User resources", 2, [](TSkinValues& v) { v.Resources.UserResources = 42; }, "42"},
      {"GDI resources", 3, [](TSkinValues& v) { v.Resources.GDIResources = 7; }, "7"},
      {"CPU 100", 4, [](TSkinValues& v) { v.Kernel.CPUUsage = 100; }, "100"},
      {"CPU not measured yet", 4, [](TSkinValues& v) { v.Kernel.CPUUsage = -1; }, "-"},
      {"free memory rounds toward zero", 5, [](TSkinValues& v) { v.Memory.PhysicalFree = 999 * kMB + kMB - 1; }, "999"},
      {"1023.9 MB free is nearly 1 GB", 5, [](TSkinValues& v) { v.Memory.PhysicalFree = 1073741823; }, "1.0G"},
      {"22810 MB free", 5, [](TSkinValues& v) { v.Memory.PhysicalFree = 22810 * kMB; }, "22G"},
      {"swap", 6, [](TSkinValues& v) { v.Memory.SwapUsage = 60; }, "60"},
      {"receive speed 3.5", 7, [](TSkinValues& v) { v.NetInSpeed = 3.5; }, "3.5"},
      {"receive speed below one", 7, [](TSkinValues& v) { v.NetInSpeed = 0.004; }, "0.0"},
      {"receive speed 1500 KiB/s", 7, [](TSkinValues& v) { v.NetInSpeed = 1500; }, "1.5M"},
      {"send speed 12.345", 8, [](TSkinValues& v) { v.NetOutSpeed = 12.345; }, "12.3"},
      {"used 1.5 MB rounds to even 2", 9,
       [](TSkinValues& v) {
         // Used memory is total minus free: 2 - 0.5 = 1.5 MB, shown as 2 by rounding half to even.
         v.Memory.PhysicalTotal = 2 * kMB;
         v.Memory.PhysicalFree = kMB / 2;
       },
       "2"},
      {"used 2.5 MB rounds to even 2", 9,
       [](TSkinValues& v) {
         // 3 - 0.5 = 2.5 MB also gives 2, not 3.
         v.Memory.PhysicalTotal = 3 * kMB;
         v.Memory.PhysicalFree = kMB / 2;
       },
       "2"},
      {"used 1500 MB", 9,
       [](TSkinValues& v) {
         // 2000 - 500 = 1500 MB is shown as 1.5G.
         v.Memory.PhysicalTotal = 2000 * kMB;
         v.Memory.PhysicalFree = 500 * kMB;
       },
       "1.5G"},
      {"mail unknown gives a dash", 10, [](TSkinValues& v) { v.MailCount = -1; }, "-"},
      {"1000 mails", 10, [](TSkinValues& v) { v.MailCount = 1000; }, "1.0K"},
      {"mail count", 10, [](TSkinValues& v) { v.MailCount = 12; }, "12"},
  };
  // For free memory, 999 MB plus one byte short of another MB still shows 999, and 22810 MB shows
  // as 22G with no decimal.
  for (const Case& c : cases) {
    TSkinValues v;
    c.set(v);
    EXPECT_EQ(MakeTrayText(c.choice, v), c.expected) << c.name;
  }
}

// Temperatures and battery round to whole numbers (104.6 gives 105), load values keep fewer
// decimals as they grow (0.52, then 12.3, then 123), and NaN gives a dash.
TEST(MakeTrayText, EachSensorInTheFormThatSuitsIt) {
  struct Case {
    SensorKind kind;
    double value;
    const char* expected;
  } const cases[] = {
      {SensorKind::temp, 61.4, "61"},
      {SensorKind::temp, 104.6, "105"},
      {SensorKind::temp, -12.0, "-12"},
      {SensorKind::battery, 99.5, "100"},
      {SensorKind::ac, 1.0, "1"},
      {SensorKind::cpuCore, 7.0, "7"},
      {SensorKind::freq, 3400.0, "3.4K"},
      {SensorKind::load1, 0.52, "0.52"},
      {SensorKind::load5, 12.345, "12.3"},
      {SensorKind::load15, 123.4, "123"},
      {SensorKind::procs, 312.0, "312"},
      {SensorKind::procs, 1312.0, "1.3K"},
      {SensorKind::uptimeHours, 5.25, "5.3"},
      {SensorKind::uptimeHours, 1234.0, "1.2K"},
      {SensorKind::diskRead, 0.04, "0.0"},
      {SensorKind::diskWrite, 2048.0, "2.0M"},
      {SensorKind::netOut, 12.34, "12.3"},
      {SensorKind::temp, std::nan(""), "-"},  // not known, or not on this machine
  };
  for (const Case& c : cases)
    EXPECT_EQ(SensorTrayText(c.kind, c.value), c.expected) << static_cast<int>(c.kind) << " " << c.value;
}

// A lone glyph sits in columns 6 to 9 and two glyphs sit at 3..6 and 10..13. A 1 inks only one
// column. A point takes a narrow cell and pulls later glyphs left: in 1.25 the point is at 5 and
// the next digits are at 7..10 and 12..15.
TEST(DrawTrayNumber, GlyphColumnsOfTheLayout) {
  struct Case {
    const char* text;
    std::set<int> columns;
  } const cases[] = {
      {"7", Range(6, 9)},
      {"5", Range(6, 9)},
      {"42", Union({Range(3, 6), Range(10, 13)})},
      {"100", Union({{2}, Range(5, 8), Range(10, 13)})},
      {"1.25", Union({{2}, {5}, Range(7, 10), Range(12, 15)})},
      {"12.34", Union({{2}, Range(5, 8), {10}, Range(12, 15)})},
      {"3.50", Union({Range(0, 3), {5}, Range(7, 10), Range(12, 15)})},
      {"1000", Union({{2}, Range(5, 8), Range(10, 13), {15}})},
      {"0.5", Union({Range(3, 6), {8}, Range(10, 13)})},
      {"1.2M", Union({{2}, {5}, Range(7, 10), Range(12, 15)})},
      {"23G", Union({Range(0, 3), Range(5, 8), Range(10, 13)})},
      {"-", Range(6, 9)},
      {"-5", Union({Range(3, 6), Range(10, 13)})},
      {"", {}},
  };
  for (const Case& c : cases) {
    const QImage image = RenderTrayNumber(c.text, kInk);
    // Every text, even an empty one, gives a 16 by 16 picture.
    ASSERT_EQ(image.size(), QSize(16, 16));
    EXPECT_EQ(test::ColumnsWith(image, kInk), c.columns) << c.text;
  }
}

TEST(DrawTrayNumber, StrokesOfTheDigits) {
  // Digits 0, 9 and the point of "0.9" drawn at columns 0..3 and 5..8 (the
  // point at 5 pulls the 9 back to 2, so 9 sits at 2..5).
  const QImage eight = RenderTrayNumber("8", kInk);
  const QImage zero = RenderTrayNumber("0", kInk);
  const QImage nine = RenderTrayNumber("9", kInk);
  // Rows 3 to 12 hold the digit. Both side columns of the 8 are inked on every row, and its middle
  // column only on the top, middle and bottom rows; the 0 lacks the middle one.
  for (int y = 3; y <= 12; ++y) {
    EXPECT_EQ(gfx::PixelAt(eight, 6, y), kInk) << y;
    EXPECT_EQ(gfx::PixelAt(eight, 9, y), kInk) << y;
    EXPECT_EQ(gfx::PixelAt(eight, 7, y), (y == 3 || y == 7 || y == 12) ? kInk : clFuchsia) << y;
    EXPECT_EQ(gfx::PixelAt(zero, 7, y), (y == 3 || y == 12) ? kInk : clFuchsia) << y;
  }
  // Rows 2 and 13 stay background.
  EXPECT_EQ(gfx::PixelAt(eight, 6, 2), clFuchsia);
  EXPECT_EQ(gfx::PixelAt(eight, 6, 13), clFuchsia);
  // A lone 9 occupies columns 6 to 9, so column 5 lies outside its cell.
  EXPECT_EQ(gfx::PixelAt(nine, 5, 12), kInk) << "the tail left of the cell";
  EXPECT_EQ(gfx::PixelAt(nine, 6, 11), clFuchsia) << "no lower-left stroke";
  EXPECT_EQ(gfx::PixelAt(RenderTrayNumber("1.25", kInk), 5, 13), kInk) << "the point";
}

TEST(DrawTrayNumber, UnitLettersAndTheMinusAreGlyphsOfTheirOwn) {
  // Each is drawn in its cell (columns 6..9 when alone), unlike any other
  // and unlike the point that stands for a character the font lacks.
  std::vector<QImage> pictures;
  // Seven of these texts are checked against the single-glyph cell; x, drawn as the point, is only
  // compared for difference.
  for (const char* text : {"K", "M", "G", "T", "P", "E", "-", "x"}) {
    pictures.push_back(RenderTrayNumber(text, kInk));
    if (std::string(text) != "x") {
      EXPECT_EQ(test::ColumnsWith(pictures.back(), kInk), Range(6, 9)) << text;
    }
  }
  // Every pair of the eight pictures must differ.
  for (std::size_t i = 0; i < pictures.size(); ++i)
    for (std::size_t j = i + 1; j < pictures.size(); ++j) EXPECT_NE(pictures[i], pictures[j]) << i << " " << j;
}

TEST(DrawTrayNumber, SystemColoursResolve) {
  // The system colour index resolves to a real colour, here black, while the corner stays the
  // clFuchsia background.
  const QImage picture = RenderTrayNumber("42", clSystemColor + 8);
  EXPECT_EQ(gfx::PixelAt(picture, 3, 3), clBlack);
  EXPECT_EQ(gfx::PixelAt(picture, 0, 0), clFuchsia);
}

TEST(DrawTrayNumber, DrawsIntoItsOwnPictureAgainAndLeavesCopiesAlone) {
  QImage picture;
  // Drawing into an existing picture of the right size and format reuses its memory as long as no
  // copy shares it.
  RenderTrayNumber("88", kInk, picture);
  const uchar* memory = picture.constBits();
  RenderTrayNumber("1", kInk, picture);
  EXPECT_EQ(picture.constBits(), memory) << "the memory is used again";
  EXPECT_EQ(picture, RenderTrayNumber("1", kInk)) << "nothing of the 88 is left";

  // QImage copies share their data until one is written, so drawing into picture detaches it and
  // shown keeps the 1.
  const QImage shown = picture;  // a picture the tray still shows
  RenderTrayNumber("7", kInk, picture);
  EXPECT_EQ(shown, RenderTrayNumber("1", kInk));
  EXPECT_EQ(picture, RenderTrayNumber("7", kInk));

  // A 3 by 5 ARGB32 picture is replaced by a fresh 16 by 16 one.
  QImage other(3, 5, QImage::Format_ARGB32);
  RenderTrayNumber("7", kInk, other);
  EXPECT_EQ(other, RenderTrayNumber("7", kInk)) << "a picture of another size or kind is made anew";
}

TEST(DrawTrayNumber, OddTextsStayInsideTheBitmap) {
  // Long numbers, bare points, a lone point, a negative number, fullwidth digits and invalid bytes
  // all keep the picture at 16 by 16.
  for (const char* text : {"12345678901234567890", "....", ".", "-1", "9", "99999", "１２", "\xff\xfe"}) {
    EXPECT_EQ(RenderTrayNumber(text, kInk).size(), QSize(16, 16)) << text;
  }
  // At most four cells fit: 100000 eights ink columns 0..3, 5..8 and 10..13, plus only column 15
  // of the fourth cell.
  EXPECT_EQ(test::ColumnsWith(RenderTrayNumber(std::string(100000, '8'), kInk), kInk),
            Union({Range(0, 3), Range(5, 8), Range(10, 13), {15}}));
}

}  // namespace
}  // namespace kesto
