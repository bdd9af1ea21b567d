// Run a release build for figures:
//   bench_probes --benchmark_counters_tabular=true
// The optimiser's claiming against the memsets of the same size, 10 runs each:
//   bench_probes --benchmark_filter='Defrag|Memset' --benchmark_repetitions=10
#include <benchmark/benchmark.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "probes/js_max_mem.h"
#include "probes/network_monitor.h"

namespace kesto {
namespace {

// One refresh cycle's network work: read and parse /proc/net/dev, look up the
// interface indexes, compute the speeds.
void BM_SampleNetwork(benchmark::State& state) {
  TNetworkMonitor monitor(CreatePlatformInterfaceSource());
  monitor.NetworkDevice = 0;
  monitor.SampleNetwork();
  for (auto _ : state) {
    monitor.SampleNetwork();
    benchmark::DoNotOptimize(monitor.NetInSpeed);
  }
  state.counters["interfaces"] = static_cast<double>(monitor.InterfaceTable().size());
}
BENCHMARK(BM_SampleNetwork);

// A whole optimiser run: claim, zero and release `megabytes` 1 MiB blocks.
// The bytes counted are the ones written.
void BM_DefragRun(benchmark::State& state) {
  const auto megabytes = state.range(0);
  TjsMaxMem maxMem;
  maxMem.ProcessMessages = nullptr;
  for (auto _ : state) {
    maxMem.Defrag(megabytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * megabytes * static_cast<std::int64_t>(TjsMaxMem::kBlockSize));
}
BENCHMARK(BM_DefragRun)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);

// The same number of bytes written with memset into memory that is already
// backed: what the optimiser's writing would cost without the page faults.
void BM_MemsetSameSize(benchmark::State& state) {
  const auto megabytes = state.range(0);
  const std::size_t bytes = static_cast<std::size_t>(megabytes) * TjsMaxMem::kBlockSize;
  std::vector<unsigned char> buffer(bytes, 1);
  for (auto _ : state) {
    std::memset(buffer.data(), 0, bytes);
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_MemsetSameSize)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);

// The same number of bytes written with memset into memory mapped afresh for
// each run, then given back: the yardstick for claiming new memory. Every
// page is new to the process, so the kernel finds it and clears it before the
// first write lands, which is what any claim of fresh memory pays; the memset
// into backed memory above pays none of that. The mapping is a plain
// anonymous one with the system's defaults (no huge-page advice).
void BM_MemsetFirstTouch(benchmark::State& state) {
  const auto megabytes = state.range(0);
  const std::size_t bytes = static_cast<std::size_t>(megabytes) * TjsMaxMem::kBlockSize;
  for (auto _ : state) {
    void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) {
      state.SkipWithError("mmap refused the block");
      break;
    }
    std::memset(block, 0, bytes);
    benchmark::DoNotOptimize(block);
    benchmark::ClobberMemory();
    ::munmap(block, bytes);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_MemsetFirstTouch)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);

// For comparison only: the first-touch memset with the mapping aligned to
// 2 MiB and advised to use huge pages, as the optimiser's blocks are. Where
// the system gives huge pages only when asked, the plain mapping above takes
// a page fault per 4 KiB page and this one per 2 MiB.
void BM_MemsetFirstTouchHugePages(benchmark::State& state) {
  constexpr std::size_t kHugePage = std::size_t{2} << 20;
  const auto megabytes = state.range(0);
  const std::size_t bytes = static_cast<std::size_t>(megabytes) * TjsMaxMem::kBlockSize;
  for (auto _ : state) {
    void* raw = ::mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) {
      state.SkipWithError("mmap refused the block");
      break;
    }
    const auto address = reinterpret_cast<std::uintptr_t>(raw);
    char* block = static_cast<char*>(raw) + (kHugePage - address % kHugePage) % kHugePage;
    ::madvise(block, bytes, MADV_HUGEPAGE);
    std::memset(block, 0, bytes);
    benchmark::DoNotOptimize(block);
    benchmark::ClobberMemory();
    ::munmap(raw, bytes + kHugePage);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_MemsetFirstTouchHugePages)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kesto

BENCHMARK_MAIN();
