// How long a skin check and a skin picture take: the shipped default skin,
// and a large generated skin whose line numbers must not cost a rescan of
// the file per element.
#include <QApplication>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "cli/skin_check.h"
#include "cli/skin_render.h"

namespace {

const char* const kDefaultSkin = KESTO_SKINS "/default/default.xml";

// The default skin's pictures with `elements` meters, each on lines of its own.
std::string LargeSkin(int elements) {
  const std::string folder = std::filesystem::temp_directory_path() / "kesto_bench_large_skin";
  std::filesystem::remove_all(folder);
  std::filesystem::copy(KESTO_SKINS "/default", folder);
  std::ofstream xml(folder + "/large.xml");
  xml << "<?xml version=\"1.0\"?>\n<skin>\n<window background=\"background.bmp\"/>\n";
  for (int i = 0; i < elements; ++i)
    xml << "  <!-- meter " << i << " -->\n  <meter data=\"cpu\" left=\"" << (i % 100) << "\"\n         top=\""
        << (i % 120) << "\" transparentcolor=\"FF00FF\"/>\n";
  xml << "</skin>\n";
  return folder + "/large.xml";
}

void BM_CheckDefaultSkin(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(kesto::cli::CheckSkin(kDefaultSkin));
}
BENCHMARK(BM_CheckDefaultSkin)->Unit(benchmark::kMillisecond);

void BM_CheckLargeSkin(benchmark::State& state) {
  const std::string skin = LargeSkin(int(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(kesto::cli::CheckSkin(skin));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CheckLargeSkin)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_RenderDefaultSkin(benchmark::State& state) {
  const kesto::cli::SkinValueList values = kesto::cli::ParseSkinValues("cpu=42,mem_usage=3072,mem_total=8192,swap=25");
  for (auto _ : state) benchmark::DoNotOptimize(kesto::cli::RenderSkin(kDefaultSkin, values, int(state.range(0))));
}
BENCHMARK(BM_RenderDefaultSkin)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
