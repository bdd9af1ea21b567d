// Per-refresh costs of a skin window, the tray number, and building the window
// shape of a full-screen skin (run once per skin load, so it must stay well
// under a frame: about 5 ms for a skin-like picture, 30 ms for noise).
#include <QApplication>

#include <benchmark/benchmark.h>

#include <random>

#include "gfx/raster.h"
#include "skinning/shape_region.h"
#include "skinning/skin_update.h"
#include "skinning/tray_number.h"

namespace kesto {
namespace {

// Bytes in one megabyte (2^20), so that the memory values below can be written as megabyte counts.
constexpr std::int64_t kMB = 1048576;

// A window with 8 meters, 2 graphs and 2 gauges, as a busy skin has.
struct BusyWindow {
  QWidget window;
  // Eleven 7x11 bitmaps go into this list, one for each d from 0 to 10. Each has red set to d*20,
  // from 0 to 200, so no two are alike and the value fits in a byte.
  TGlyphList glyphs{7, 11};
  TSkinWidgets widgets;

  BusyWindow() {
    window.resize(400, 300);
    for (int d = 0; d < 11; ++d) glyphs.Add(gfx::NewBitmap(7, 11, RGBColor(std::uint8_t(d * 20), 10, 10)));
    glyphs.HasDecimalPoint = true;
    // One meter per source, stacked 14 pixels apart: y runs 10, 24, ..., 108.
    const TDataSource sources[] = {dsCpu, dsMemFree, dsSwap, dsNetIn, dsNetOut, dsMemUsage, dsMemTotal, dsMail};
    int i = 0;
    for (TDataSource s : sources) {
      auto* m = new TMeterImage(&window);
      m->move(10, 10 + 14 * i++);
      m->Tag = s;
      m->SetTransparentColor(clBlack);
      // The network meters get two decimals, so those refreshes format fractional speeds; the
      // others show whole numbers.
      m->NumberFormat = (s == dsNetIn || s == dsNetOut) ? "0.00" : "0";
      widgets.Meters.push_back(m);
    }
    // Each pass builds one graph and one bar. Graph 0 draws CPU as an area and graph 1 draws
    // net-in as a line. Bar 0 shows swap out of 100, and bar 1 shows memory usage out of 16384.
    for (int g = 0; g < 2; ++g) {
      auto* graph = new TLineGraph(&window);
      graph->setGeometry(150, 10 + 60 * g, 120, 50);
      graph->Tag = g == 0 ? dsCpu : dsNetIn;
      graph->Style = g == 0 ? TStyle::area : TStyle::line;
      graph->SetTransParent(true);
      graph->SetActive(false);
      widgets.Graphs.push_back(graph);
      auto* bar = new TALProgressBar(&window);
      bar->SetShowBorder(false);
      bar->SetShowPosText(false);
      bar->SetTransParent(true);
      bar->SetBackgroundColor(clFuchsia);
      bar->SetBarBitmap(gfx::NewBitmap(100, 8, clRed));
      bar->setGeometry(150, 140 + 20 * g, 100, 8);
      bar->Tag = g == 0 ? dsSwap : dsMemUsage;
      bar->SetMax(g == 0 ? 100 : 16384);
      widgets.Bars.push_back(bar);
    }
    window.show();
  }
  // The destructor body runs before the `window` member is destroyed, so the widgets are cleared
  // while their parent still exists.
  ~BusyWindow() { ClearSkinWidgets(widgets); }
};

void BM_RefreshBusyWindow(benchmark::State& state) {
  BusyWindow w;
  TSkinValues v;
  // 16384 MB total matches bar 1's maximum of 16384.
  v.Memory.PhysicalTotal = 16384 * kMB;
  v.MailCount = 3;
  int tick = 0;
  for (auto _ : state) {
    // Every value changes every refresh: the worst case.
    ++tick;
    v.Kernel.CPUUsage = tick % 100;
    // Free memory cycles through 4000..6999 MB.
    v.Memory.PhysicalFree = (4000 + tick % 3000) * kMB;
    v.Memory.SwapUsage = tick % 90;
    // In-speed tops out at 999*1.37 = 1368.63 and out-speed at 699*0.91 = 636.09, both under the
    // fixed peaks of 1400 and 700 set below.
    v.NetInSpeed = (tick % 1000) * 1.37;
    v.NetOutSpeed = (tick % 700) * 0.91;
    v.NetInPeak = 1400;
    v.NetOutPeak = 700;
    UpdateMeters(w.widgets.Meters, &w.glyphs, v);
    UpdateBarsAndGraphs(w.widgets.Bars, w.widgets.Graphs, v);
  }
}
BENCHMARK(BM_RefreshBusyWindow);

void BM_DrawTrayNumber(benchmark::State& state) {
  QImage picture;
  for (auto _ : state) {
    // The same text and colour are drawn each time, into the reused picture.
    RenderTrayNumber("12.34", clBlue, picture);
    benchmark::DoNotOptimize(picture.constBits());
  }
}
BENCHMARK(BM_DrawTrayNumber);

// A skin-like full-screen picture: a rounded panel with cut-out holes and
// an uneven outline.
QImage SkinLike() {
  QImage p = gfx::NewBitmap(1920, 1080, clFuchsia);
  for (int y = 0; y < 1080; ++y) {
    // Rows 0..39 are inset by 40-y (y=10 gives 30), rows 1041..1079 by y-1040, and all other rows
    // by 0.
    const int inset = y < 40 ? 40 - y : (y > 1040 ? y - 1040 : 0);
    // For 8 rows in every 64, the left edge moves 4 pixels right, which makes the outline uneven.
    gfx::FillRect(p, inset + (y % 64 < 8 ? 4 : 0), y, 1920 - inset, y + 1, RGBColor(60, 60, 70));
  }
  // Forty holes, each 20 pixels wide and 40 apart, are filled with the transparent colour; hole i
  // is 10*i rows tall, so hole 0 is empty.
  for (int i = 0; i < 40; ++i) gfx::FillRect(p, 100 + 40 * i, 300, 120 + 40 * i, 300 + 10 * i, clFuchsia);
  return p;
}

QImage Noise() {
  // A fixed seed gives the same picture every run, with each pixel turned black on a coin flip.
  std::mt19937 random(1);
  QImage p = gfx::NewBitmap(1920, 1080, clFuchsia);
  for (int y = 0; y < 1080; ++y) {
    for (int x = 0; x < 1920; ++x) {
      if (random() & 1) gfx::SetPixel(p, x, y, clBlack);
    }
  }
  return p;
}

void BM_BuildRegion(benchmark::State& state, QImage (*make)()) {
  const QImage picture = make();
  int rects = 0;
  for (auto _ : state) {
    // The same picture and transparent colour are used every iteration, so each build returns the
    // same shape.
    const TShapeRegion shape = BuildShapeRegion(picture, 1920, 1080, clFuchsia);
    rects = shape.rects;
    benchmark::DoNotOptimize(shape.region);
  }
  // All the builds had the same input, so the last count stands for every one of them.
  state.counters["rects"] = rects;
}
BENCHMARK_CAPTURE(BM_BuildRegion, skin_like_1920x1080, &SkinLike)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BuildRegion, noise50_1920x1080, &Noise)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kesto

int main(int argc, char** argv) {
  // An unset platform becomes offscreen, so the widgets can be built without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
