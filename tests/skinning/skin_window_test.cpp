// A window assembled the way a skin builds it, refreshed three times with
// fake values; what the window shows is compared with the expected pixels.
#include <gtest/gtest.h>

#include "gfx/raster.h"
#include "skinning/form_rgn.h"
#include "skinning/skin_update.h"

namespace kesto {
namespace {

// Bytes in a MiB, used to turn the MB values below into byte counts.
constexpr std::int64_t kMB = 1048576;
// Parts of the window picture in this colour are cut out of the window's shape.
constexpr TColor kWindowKey = clFuchsia;
// Meter pixels in this colour show whatever lies beneath them.
constexpr TColor kMeterKey = clBlack;
constexpr int kCellW = 3;
constexpr int kCellH = 5;

// Each digit gets its own red channel, 100 + 10 d, so a pixel tells which digit drew it: 6 gives
// 160.
TColor DigitColor(int d) { return RGBColor(std::uint8_t(100 + d * 10), 20, 200); }

// A digit glyph: a frame in the digit's colour around the meter's key colour,
// which must show the background through.
QImage DigitGlyph(int d) {
  QImage g = gfx::NewBitmap(kCellW, kCellH, DigitColor(d));
  // This is the only key pixel in each 3 by 5 glyph.
  gfx::SetPixel(g, 1, 2, kMeterKey);
  return g;
}

struct SkinWindow : ::testing::Test {
  QWidget window;
  TFormRgn* background = new TFormRgn(&window);
  TGlyphList glyphs{kCellW, kCellH};
  TSkinWidgets widgets;
  TMeterImage* cpuMeter = nullptr;
  TMeterImage* memMeter = nullptr;
  TLineGraph* graph = nullptr;
  TALProgressBar* gauge = nullptr;

  void SetUp() override {
    // Background: a grey picture with a key-coloured corner cut out.
    QImage picture = gfx::NewBitmap(60, 40, RGBColor(90, 90, 90));
    // The corner covers columns and rows 0 to 5, and the final mask check expects (5, 5) cut out
    // and (6, 0) kept.
    gfx::FillRect(picture, 0, 0, 6, 6, kWindowKey);
    // A band in another colour runs from row 30 to the bottom.
    gfx::FillRect(picture, 0, 30, 60, 40, RGBColor(30, 60, 90));
    window.resize(60, 40);
    background->setGeometry(0, 0, 60, 40);
    // The window mask checked at the end of the test comes from these three calls on the picture.
    background->SetPicture(picture);
    background->BuildRegion();
    background->ApplyRegion();

    // Glyphs are added in order, so each glyph's index is its digit.
    for (int d = 0; d < 10; ++d) glyphs.Add(DigitGlyph(d));

    cpuMeter = AddMeter(dsCpu, 10, 2);
    memMeter = AddMeter(dsMemFree, 0, 10);
    // This meter's digits end at column 58 on the right, so the two cells of 3 for 64 start at 52.
    memMeter->RightEdge = 58;

    graph = new TLineGraph(&window);
    graph->setGeometry(4, 18, 30, 10);
    graph->Tag = dsCpu;
    graph->SetGridsize(6);
    graph->Linecolor = clLime;
    graph->Gridcolor = RGBColor(0, 90, 0);
    graph->VisibleLine = {false, true};
    graph->Color = RGBColor(0, 0, 1);  // not the grid or line colour: see-through
    graph->SetTransparentColor(graph->Color);
    graph->SetTransParent(true);
    graph->Style = TStyle::area;
    graph->SetActive(false);
    widgets.Graphs.push_back(graph);

    gauge = new TALProgressBar(&window);
    gauge->setGeometry(38, 20, 20, 6);
    gauge->Tag = dsSwap;
    gauge->SetMax(100);
    gauge->SetTransParent(true);
    // The unfilled part of the gauge is painted in the window key, which is also the gauge's
    // transparent colour, so the window shows through there.
    gauge->SetTransParentColor(kWindowKey);
    gauge->SetBackgroundColor(kWindowKey);
    gauge->SetShowBorder(false);
    gauge->SetShowPosText(false);
    gauge->SetBarBitmap(gfx::NewBitmap(20, 6, clRed));
    widgets.Bars.push_back(gauge);

    window.show();
  }
  void TearDown() override { ClearSkinWidgets(widgets); }

  TMeterImage* AddMeter(TDataSource source, int left, int top) {
    auto* meter = new TMeterImage(&window);
    meter->move(left, top);
    meter->resize(3 * kCellW, kCellH);
    meter->Tag = source;
    meter->SetTransparentColor(kMeterKey);
    widgets.Meters.push_back(meter);
    return meter;
  }

  void Refresh(const TSkinValues& values) {
    UpdateMeters(widgets.Meters, &glyphs, values);
    UpdateBarsAndGraphs(widgets.Bars, widgets.Graphs, values);
  }

  // What the window must show: the background, then every shown widget in
  // creation order with its key colour left out.
  QImage Expected() const {
    // Drawing goes into a copy, so the background's own picture is left unchanged.
    QImage expected = background->Picture().copy();
    for (const TMeterImage* m : widgets.Meters) {
      // Hidden meters are left out because they are not on screen.
      if (!m->isHidden()) gfx::DrawTransparent(expected, m->x(), m->y(), m->Face, kMeterKey);
    }
    gfx::DrawTransparent(expected, graph->x(), graph->y(), graph->GraphBitmap(), graph->TransparentColor());
    gfx::DrawTransparent(expected, gauge->x(), gauge->y(), gauge->WorkBitmap(), kWindowKey);
    return expected;
  }
};

TEST_F(SkinWindow, ThreeRefreshesShowExactlyTheComposedPixels) {
  struct Values {
    const char* name;
    int cpu;
    std::int64_t freeMB;
    int swap;
  } const refreshes[] = {{"first", 7, 512, 30}, {"second", 42, 1024, 55}, {"third", 100, 64, 55}};
  for (const Values& r : refreshes) {
    TSkinValues v;
    v.Kernel.CPUUsage = r.cpu;
    v.Memory.PhysicalTotal = 2048 * kMB;
    v.Memory.PhysicalFree = r.freeMB * kMB;
    v.Memory.SwapUsage = r.swap;
    Refresh(v);
    // The window as it is actually shown, converted to RGB32.
    const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(60, 40)) << r.name;
    const QImage expected = Expected();
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 60; ++x) {
        // ASSERT ends the test at the first differing pixel and names the refresh and the
        // position.
        ASSERT_EQ(gfx::PixelAt(shown, x, y), gfx::PixelAt(expected, x, y))
            << r.name << " refresh, pixel (" << x << ", " << y << ")";
      }
    }
  }
  // Spot checks of the last refresh against fixed positions.
  const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
  // CPU 100 is three glyphs at x 10, 13 and 16, and (10, 2) is the top-left pixel of the 1.
  EXPECT_EQ(gfx::PixelAt(shown, 10, 2), DigitColor(1)) << "cpu 100: first glyph at x 10";
  // (11, 4) is glyph pixel (1, 2), which is in the key colour, so the grey background shows.
  EXPECT_EQ(gfx::PixelAt(shown, 11, 4), RGBColor(90, 90, 90)) << "glyph hole shows the background";
  EXPECT_EQ(gfx::PixelAt(shown, 58 - 2 * kCellW, 10), DigitColor(6)) << "64 right-aligned at 58";
  // 55 percent of 20 px is 11 px, which fills columns 38 to 48.
  EXPECT_EQ(gfx::PixelAt(shown, 38 + 10, 22), clRed) << "gauge at 55 of 20 px: 11 px of bar";
  EXPECT_EQ(gfx::PixelAt(shown, 38 + 11, 22), RGBColor(90, 90, 90)) << "beyond it the window shows";
  EXPECT_EQ(gfx::PixelAt(shown, 4 + 29, 20), clLime) << "graph rising from 42 to 100";
  EXPECT_EQ(gfx::PixelAt(shown, 4 + 29, 27), RGBColor(0, 90, 0)) << "a vertical grid line every 3 steps";
  EXPECT_EQ(gfx::PixelAt(shown, 4, 18), RGBColor(90, 90, 90)) << "see-through graph background";
  EXPECT_TRUE(window.mask().contains(QPoint(6, 0)));
  EXPECT_FALSE(window.mask().contains(QPoint(5, 5)));
}

}  // namespace
}  // namespace kesto
