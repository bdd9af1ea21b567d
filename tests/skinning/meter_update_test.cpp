/*
 * Tests drive UpdateMeters over meters built the way the skin loader builds them, then read each
 * meter's face back as text. The glyph list holds solid 3×2 cells that differ only in their red
 * channel, so Decode can name a cell from one pixel. Each test follows the same order: MakeGlyphs
 * fills the list so prefix and suffix get their glyph numbers, AddMeter registers meters in the
 * shared widgets, values are set, and Update runs. The destructor clears whatever meters remain.
 */
#include <gtest/gtest.h>

#include <memory>

#include "gfx/raster.h"
#include "skinning/skin_update.h"

namespace kesto {
namespace {

// Decode turns this colour into '_', so a blank cell shows as an underscore in the expected
// strings.
constexpr TColor kKey = clBlack;  // the meters' transparent colour
constexpr int kCellW = 3;
constexpr int kCellH = 2;
// Memory values are set in bytes; the cases expect the memory meters to show whole megabytes.
constexpr std::int64_t kMB = 1048576;

// Each glyph is a solid cell whose red channel names it: digits 0..9 are
// 10..19, the point 20, the prefix 30, the suffix 40.
TColor GlyphColor(int code) { return RGBColor(std::uint8_t(code), 1, 1); }

// Reads a single pixel and returns '?' for any red value that names no glyph.
char Decode(TColor c) {
  if (c == kKey) return '_';
  const int red = RedOf(c);
  if (red >= 10 && red <= 19) return char('0' + red - 10);
  if (red == 20) return '.';
  if (red == 30) return 'P';
  if (red == 40) return 'S';
  return '?';
}

struct MeterFixture : ::testing::Test {
  QWidget window;
  TGlyphList glyphs{kCellW, kCellH};
  TSkinWidgets widgets;
  TSkinValues values;
  // Glyph numbers returned by Add; the cases expect 0 in PrefixGlyph or SuffixGlyph to add no
  // cell.
  std::int32_t prefix = 0;
  std::int32_t suffix = 0;

  MeterFixture() {
    window.resize(300, 50);
    window.show();
  }
  ~MeterFixture() override { ClearSkinWidgets(widgets); }

  void MakeGlyphs(bool withPoint) {
    // The digits are added first, so digit d is glyph d; the point, when present, comes right
    // after them.
    for (int d = 0; d < 10; ++d) glyphs.Add(gfx::NewBitmap(kCellW, kCellH, GlyphColor(10 + d)));
    if (withPoint) {
      glyphs.Add(gfx::NewBitmap(kCellW, kCellH, GlyphColor(20)));
      // Without this flag the point draws as a blank cell (see
      // WithoutAPointGlyphThePointIsABlankCell).
      glyphs.HasDecimalPoint = true;
    }
    prefix = glyphs.Add(gfx::NewBitmap(kCellW, kCellH, GlyphColor(30)));
    suffix = glyphs.Add(gfx::NewBitmap(kCellW, kCellH, GlyphColor(40)));
  }

  // A meter as the skin loader makes it.
  TMeterImage* AddMeter(TDataSource source, const std::string& format, int left = 10) {
    auto* meter = new TMeterImage(&window);
    meter->move(left, 5);
    // Three cells wide to begin with; after an update the tests expect the width to be the number
    // of glyphs times kCellW.
    meter->resize(3 * kCellW, kCellH);
    meter->Tag = source;
    meter->SetTransparentColor(kKey);
    meter->NumberFormat = format;
    widgets.Meters.push_back(meter);
    return meter;
  }

  void Update() { UpdateMeters(widgets.Meters, &glyphs, values); }

  // The glyphs the meter shows, or "hidden".
  static std::string Shows(const TMeterImage& meter) {
    if (meter.isHidden()) return "hidden";
    std::string s;
    // Samples the top-left pixel of each cell, so a face 15 pixels wide reads as 5 characters.
    for (int x = 0; x < meter.Face.width(); x += kCellW) s.push_back(Decode(gfx::PixelAt(meter.Face, x, 0)));
    return s;
  }
};

TEST_F(MeterFixture, TextsOfTheDataSources) {
  MakeGlyphs(true);
  // "hidden" is expected only for a mail count of -1 with a whole-number format and for dsSys with
  // "0". With "0.0" or "0.00" the same values are drawn as 1.0 and 101.00.
  struct Case {
    const char* name;
    TDataSource source;
    const char* format;
    bool prefix, suffix;
    std::function<void(TSkinValues&)> set;
    const char* expected;
  } const cases[] = {
      {"59.5 rounds to 60", dsMemFree, "0", false, false,
       [](TSkinValues& v) { v.Memory.PhysicalFree = 59 * kMB + kMB / 2; }, "60"},
      {"58.5 rounds to 59", dsMemFree, "0", false, false,
       [](TSkinValues& v) { v.Memory.PhysicalFree = 58 * kMB + kMB / 2; }, "59"},
      {"net_in 12.34", dsNetIn, "0.00", false, false, [](TSkinValues& v) { v.NetInSpeed = 12.34; }, "12.34"},
      {"net_in 12.34 with a suffix", dsNetIn, "0.00", false, true, [](TSkinValues& v) { v.NetInSpeed = 12.34; },
       "12.34S"},
      {"prefix and 7", dsCpu, "0", true, false, [](TSkinValues& v) { v.Kernel.CPUUsage = 7; }, "P7"},
      {"used memory", dsMemUsage, "0", false, false,
       [](TSkinValues& v) {
         // The used figure is total minus free: 100 MB − 40 MB gives "60".
         v.Memory.PhysicalTotal = 100 * kMB;
         v.Memory.PhysicalFree = 40 * kMB;
       },
       "60"},
      {"sys 101 with decimals is drawn", dsSys, "0.00", false, false, [](TSkinValues&) {}, "101.00"},
      {"unread CPU loses its sign", dsCpu, "0", false, false, [](TSkinValues& v) { v.Kernel.CPUUsage = -1; }, "1"},
      {"empty mailbox", dsMail, "0", false, false, [](TSkinValues& v) { v.MailCount = 0; }, "0"},
      {"unknown mail with a decimal shows 1.0", dsMail, "0.0", false, false, [](TSkinValues& v) { v.MailCount = -1; },
       "1.0"},
      {"mail unknown is hidden", dsMail, "0", false, false, [](TSkinValues& v) { v.MailCount = -1; }, "hidden"},
      {"sys 101 is never drawn", dsSys, "0", false, false, [](TSkinValues&) {}, "hidden"},
      {"sys 101 with a prefix is never drawn", dsSys, "0", true, false, [](TSkinValues&) {}, "hidden"},
  };
  // Each case starts from zeroed values and a new meter. The meters are cleared at the end so that
  // Update only ever sees this case's meter.
  for (const Case& c : cases) {
    values = TSkinValues{};
    c.set(values);
    TMeterImage* meter = AddMeter(c.source, c.format);
    meter->PrefixGlyph = c.prefix ? prefix : 0;
    meter->SuffixGlyph = c.suffix ? suffix : 0;
    Update();
    EXPECT_EQ(Shows(*meter), c.expected) << c.name;
    if (!meter->isHidden()) {
      // The width is only checked when the meter is visible; for "P7" it is 2 × 3 = 6 pixels.
      EXPECT_EQ(meter->width(), int(std::string(c.expected).size()) * kCellW) << c.name;
    }
    ClearSkinWidgets(widgets);
  }
}

TEST_F(MeterFixture, WithoutAPointGlyphThePointIsABlankCell) {
  MakeGlyphs(false);
  TMeterImage* meter = AddMeter(dsNetIn, "0.00");
  values.NetInSpeed = 12.34;
  Update();
  EXPECT_EQ(Shows(*meter), "12_34");
}

TEST_F(MeterFixture, MailMeterHidesWhileTheCountIsUnknown) {
  MakeGlyphs(true);
  TMeterImage* meter = AddMeter(dsMail, "0");
  values.MailCount = 3;
  Update();
  EXPECT_EQ(Shows(*meter), "3");
  values.MailCount = -1;
  Update();
  EXPECT_EQ(Shows(*meter), "hidden");
  values.MailCount = 3;
  Update();
  EXPECT_EQ(Shows(*meter), "3");
}

// At 42 the text has two cells (6 px), so the right-aligned meter sits at x 194. At 100 it has
// three cells (9 px) and sits at 191. The centred meter ignores its RightEdge: x is 50 − 3 = 47,
// then 50 − 4 = 46.
TEST_F(MeterFixture, RightEdgeStaysPutAndCentreWins) {
  MakeGlyphs(true);
  TMeterImage* right = AddMeter(dsCpu, "0");
  right->RightEdge = 200;
  TMeterImage* centred = AddMeter(dsCpu, "0");
  centred->RightEdge = 100;
  centred->CenterX = 50;
  values.Kernel.CPUUsage = 42;
  Update();
  EXPECT_EQ(right->x() + right->width(), 200);
  EXPECT_EQ(centred->x(), 50 - 6 / 2);
  values.Kernel.CPUUsage = 100;
  Update();
  EXPECT_EQ(right->x() + right->width(), 200);
  EXPECT_EQ(right->width(), 3 * kCellW);
  EXPECT_EQ(centred->x(), 50 - 9 / 2);  // halved toward zero
}

// 999 MB needs no separator and draws. 1500 MB would need one, so Update throws. The meter before
// it already shows the new 6, while the one after it keeps "1" although swap is now 2. A second
// refresh repeats the same outcome.
TEST_F(MeterFixture, ThousandsSeparatorStopsTheUpdateAtThatMeter) {
  MakeGlyphs(true);
  TMeterImage* before = AddMeter(dsCpu, "0");
  TMeterImage* grouped = AddMeter(dsMemFree, "#,##0");
  TMeterImage* after = AddMeter(dsSwap, "0");
  values.Kernel.CPUUsage = 5;
  values.Memory.PhysicalFree = 999 * kMB;
  values.Memory.SwapUsage = 1;
  Update();
  EXPECT_EQ(Shows(*grouped), "999");
  EXPECT_EQ(Shows(*after), "1");

  values.Kernel.CPUUsage = 6;
  values.Memory.PhysicalFree = 1500 * kMB;
  values.Memory.SwapUsage = 2;
  for (int refresh = 0; refresh < 2; ++refresh) {
    EXPECT_THROW(Update(), EMeterError);
    EXPECT_EQ(Shows(*before), "6");
    EXPECT_EQ(Shows(*grouped), "hidden");
    EXPECT_EQ(Shows(*after), "1") << "keeps its previous look";
  }
}

TEST_F(MeterFixture, AnUnchangedTextIsNotRedrawn) {
  MakeGlyphs(true);
  TMeterImage* meter = AddMeter(dsCpu, "0");
  values.Kernel.CPUUsage = 12;
  Update();
  // Because the text "12" is unchanged, the second Update must leave this red fill in place.
  meter->Face.fill(Qt::red);  // a mark that a redraw would wipe out
  Update();
  EXPECT_EQ(gfx::PixelAt(meter->Face, 0, 0), clRed);
  values.Kernel.CPUUsage = 13;
  Update();
  EXPECT_EQ(Shows(*meter), "13");
}

TEST_F(MeterFixture, MissingGlyphCellsLeaveBlankCells) {
  // Only digits 0 and 1 exist, and the 1 is a 1×1 picture, so 107 finds no cell for the 7.
  glyphs.Add(gfx::NewBitmap(kCellW, kCellH, GlyphColor(10)));  // only the 0
  glyphs.Add(gfx::NewBitmap(1, 1, GlyphColor(11)));            // a 1 smaller than a cell
  TMeterImage* meter = AddMeter(dsCpu, "0");
  // Glyph numbers out of range at either end are expected to give blank cells.
  meter->PrefixGlyph = 99;
  meter->SuffixGlyph = -5;
  values.Kernel.CPUUsage = 107;
  Update();
  // Prefix, 1, 0, 7, suffix: the prefix, the 7 and the suffix have no cell.
  EXPECT_EQ(Shows(*meter), "_10__");
  // Pixel (4, 1) lies in the 1's cell but outside its 1×1 picture, so it keeps the key colour.
  EXPECT_EQ(gfx::PixelAt(meter->Face, kCellW + 1, 1), kKey);  // outside the small 1
}

TEST_F(MeterFixture, MeterWithoutGlyphListFailsCleanly) {
  TMeterImage* meter = AddMeter(dsCpu, "0");
  values.Kernel.CPUUsage = 1;
  // With no glyph list, the test expects an EMeterError and the meter left hidden.
  EXPECT_THROW(UpdateMeters(widgets.Meters, nullptr, values), EMeterError);
  EXPECT_TRUE(meter->isHidden());
}

}  // namespace
}  // namespace kesto

namespace kesto {
namespace {

// A meter remembers the text of its last value; whatever the text depends
// on besides the value must still give a new text.
TEST(MeterFormatting, ARememberedTextFollowsFormatAndSeparators) {
  // FormatValue remembers its last text. These checks show it is reused only when the value, the
  // format and the separators all match.
  TMeterImage meter;
  meter.NumberFormat = "0.0";
  const TFormatSettings dot{};
  const TFormatSettings comma{',', '.'};
  EXPECT_EQ(meter.FormatValue(12.34, dot), "12.3");
  EXPECT_EQ(meter.FormatValue(12.34, dot), "12.3");
  EXPECT_EQ(meter.FormatValue(12.36, dot), "12.4");
  // Same value but different separators: the comma settings must give a new text, "12,4".
  EXPECT_EQ(meter.FormatValue(12.36, comma), "12,4");
  meter.NumberFormat = "0";
  EXPECT_EQ(meter.FormatValue(12.36, comma), "12");
  meter.NumberFormat = "0.00";
  // Negative zero only has to agree with FormatFloat. The following 0.0 check makes sure the text
  // remembered for -0.0 is not handed back for +0.0.
  EXPECT_EQ(meter.FormatValue(-0.0, dot), FormatFloat("0.00", -0.0, dot));
  EXPECT_EQ(meter.FormatValue(0.0, dot), "0.00");
}

}  // namespace
}  // namespace kesto
