// The TCP list on a busy machine (thousands of endpoints) must fill and sort
// without a noticeable pause; the settings dialog must open at once.
#include <QApplication>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include "dialogs/netstat_form.h"
#include "dialogs/null_set_form_host.h"
#include "dialogs/set_form.h"

namespace kesto {
namespace {

std::vector<TTcpConnection> ManyConnections(int count) {
  std::vector<TMibTcpRow> rows;
  for (int i = 0; i < count; ++i) {
    const auto a = std::uint32_t(10 + i % 200) | std::uint32_t(i % 7) << 8 | std::uint32_t(i % 251) << 16 | 5u << 24;
    rows.push_back({i % 3 == 0 ? kTcpListening : kTcpEstablished, a, std::uint16_t(1024 + i), i % 3 == 0 ? 0u : a + 1,
                    std::uint16_t(i % 3 == 0 ? 0 : 80 + i % 50)});
  }
  return ConnectionRecords(rows);
}

void BM_NetstatRefresh(benchmark::State& state) {
  const auto records = ManyConnections(int(state.range(0)));
  NetstatSortFlags flags{};
  TNetstatForm form(flags, [&] { return records; });
  for (auto _ : state) form.RefreshList();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NetstatRefresh)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_NetstatSort(benchmark::State& state) {
  const auto records = ManyConnections(int(state.range(0)));
  NetstatSortFlags flags{};
  TNetstatForm form(flags, [&] { return records; });
  for (auto _ : state) form.lvColumnClick(0);  // alternates ascending and descending
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NetstatSort)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

// A machine with devices and memory to show, so the dialog fills every control.
class NullHost : public NullSetFormHost {
 public:
  using NullSetFormHost::NullSetFormHost;
  std::int32_t NetworkDevice() const override { return 0; }
  std::int32_t DefragValue() const override { return 64; }
  std::int64_t TotalMemoryMB() const override { return 8192; }
  std::vector<std::string> DeviceList() const override { return {"lo", "eth0"}; }
};

void BM_SetFormOpenAndSave(benchmark::State& state) {
  const QString path = QDir::tempPath() + "/kestomon_bench_dialogs.ini";
  NullHost host(path.toStdString());
  { TSetForm(host).Button1Click(); }  // a file with every key
  for (auto _ : state) {
    TSetForm form(host);
    if (state.range(0) != 0) form.Button1Click();
  }
  QFile::remove(path);
}
BENCHMARK(BM_SetFormOpenAndSave)->ArgName("save")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kesto

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
