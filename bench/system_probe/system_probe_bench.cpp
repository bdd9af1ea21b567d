// One refresh of the system probe on this machine: /proc/meminfo,
// /proc/stat and /proc/self/statm read and turned into the probe's values,
// without and with each CPU's usage.
#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include "probes/linux/proc_machine_source.h"
#include "probes/system_probe.h"

namespace {

// The real /proc files, with time moved on by one tick per read: back-to-back
// refreshes would otherwise wait for the kernel's 10 ms tick, which the
// gadget (refreshing every second or two) never does.
class MovingClockSource final : public kesto::MachineSource {
 public:
  std::optional<kesto::MemoryStatus> ReadMemory() override { return real_.ReadMemory(); }
  std::optional<kesto::CpuTimes> ReadCpuTimes() override {
    auto times = real_.ReadCpuTimes();
    if (times) times->elapsed += ++ticks_;
    return times;
  }
  int ProcessorCount() override { return real_.ProcessorCount(); }
  void SetCoreTimesWanted(bool wanted) override { real_.SetCoreTimesWanted(wanted); }
  std::span<const kesto::CoreTimes> LastCoreTimes() const override { return real_.LastCoreTimes(); }

 private:
  kesto::ProcMachineSource real_;
  std::uint64_t ticks_ = 0;
};

void BM_ProbeRefresh(benchmark::State& state) {
  kesto::TSystemProbe probe(std::make_unique<MovingClockSource>());
  probe.SetAutoRefresh(false);
  probe.ProcessMessages = nullptr;  // no GUI events to pump here
  probe.Refresh();                  // the first refresh takes the CPU baseline
  for (auto _ : state) {
    probe.Refresh();
    benchmark::DoNotOptimize(probe.Memory().PhysicalFree);
  }
}
BENCHMARK(BM_ProbeRefresh);

// The same with every CPU's usage wanted, as a skin showing "cpu0".. does:
// the per-CPU lines read and parsed, and each CPU's usage computed.
void BM_ProbeRefreshWithCoreUsage(benchmark::State& state) {
  kesto::TSystemProbe probe(std::make_unique<MovingClockSource>());
  probe.SetAutoRefresh(false);
  probe.ProcessMessages = nullptr;
  probe.AddCoreUsageWant();
  probe.Refresh();
  for (auto _ : state) {
    probe.Refresh();
    benchmark::DoNotOptimize(probe.CoreUsage(0));
  }
}
BENCHMARK(BM_ProbeRefreshWithCoreUsage);

void BM_ProcReadsOnly(benchmark::State& state) {
  kesto::ProcMachineSource source;
  for (auto _ : state) {
    benchmark::DoNotOptimize(source.ReadMemory());
    benchmark::DoNotOptimize(source.ReadCpuTimes());
  }
}
BENCHMARK(BM_ProcReadsOnly);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);  // the probe's timer needs one
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
