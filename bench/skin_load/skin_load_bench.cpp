// Loading a skin: reading the XML, decoding the pictures, building the
// widgets and the window's shape, as a skin-menu choice does.
#include <QApplication>

#include <benchmark/benchmark.h>

#include "skinning/skin_loader.h"

namespace {

void LoadSkin(benchmark::State& state, const char* skin) {
  // The window and its shape widget are made once and reused, while each run gets a fresh widget
  // set, glyph list, info and target.
  QWidget window;
  auto* background = new kesto::TFormRgn(&window);
  for (auto _ : state) {
    kesto::TSkinWidgets widgets;
    std::unique_ptr<kesto::TGlyphList> glyphs;
    kesto::TSkinInfo info;
    kesto::TSkinTarget target;
    target.window = &window;
    target.formRgn = background;
    target.widgets = &widgets;
    target.glyphList = &glyphs;
    target.info = &info;
    target.totalMemoryMB = 8192;
    kesto::TSkinLoader(target).Read(std::string(KESTO_SKINS "/") + skin);
    // Clearing is inside the timed loop, so the widgets' teardown counts in the figure too.
    kesto::ClearSkinWidgets(widgets);
  }
}
BENCHMARK_CAPTURE(LoadSkin, default_skin, "default/default.xml")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadSkin, compact_skin, "compact/compact.xml")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Set before the application is built, since Qt picks its platform then; no display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
