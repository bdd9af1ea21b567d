#pragma once
// A machine whose figures a test sets; CPU samples are handed out from a script
// (the last one repeats once the script is used up).
#include <deque>
#include <memory>
#include <vector>

#include "probes/machine_source.h"

namespace kesto::test {

struct FakeMachineState {
  std::optional<MemoryStatus> memory = MemoryStatus{};
  std::deque<std::optional<CpuTimes>> cpu;
  std::optional<CpuTimes> lastCpu = CpuTimes{};
  // When the script is used up, each read moves the counters on by this much.
  std::optional<CpuTimes> step;
  int processors = 1;
  int cpuReads = 0;
  // Per-CPU times: each read while they are wanted takes the next reading
  // of the script (the last one repeats once it is used up).
  std::deque<std::vector<CoreTimes>> cores;
  std::vector<CoreTimes> lastCores;
  bool coresWanted = false;
  int coreReads = 0;  // LastCoreTimes calls: the probe's per-CPU work
  std::optional<std::uint32_t> configuredCores;
};

class FakeMachine final : public MachineSource {
 public:
  explicit FakeMachine(std::shared_ptr<FakeMachineState> state) : state_(std::move(state)) {}
  std::optional<MemoryStatus> ReadMemory() override { return state_->memory; }
  std::optional<CpuTimes> ReadCpuTimes() override {
    ++state_->cpuReads;
    if (!state_->cpu.empty()) {
      state_->lastCpu = state_->cpu.front();
      state_->cpu.pop_front();
    } else if (state_->step && state_->lastCpu) {
      state_->lastCpu->idle += state_->step->idle;
      state_->lastCpu->elapsed += state_->step->elapsed;
    }
    if (state_->coresWanted && !state_->cores.empty()) {
      state_->lastCores = std::move(state_->cores.front());
      state_->cores.pop_front();
    }
    return state_->lastCpu;
  }
  int ProcessorCount() override { return state_->processors; }
  void SetCoreTimesWanted(bool wanted) override { state_->coresWanted = wanted; }
  std::span<const CoreTimes> LastCoreTimes() const override {
    ++state_->coreReads;
    if (!state_->coresWanted) return {};
    return state_->lastCores;
  }
  std::optional<std::uint32_t> ConfiguredCoreCount() const override { return state_->configuredCores; }

 private:
  std::shared_ptr<FakeMachineState> state_;
};

// Memory figures in whole megabytes, for readable tests.
inline MemoryStatus MemoryMB(std::uint64_t totalMB, std::uint64_t freeMB, std::uint64_t swapTotalMB = 0,
                             std::uint64_t swapFreeMB = 0) {
  MemoryStatus status;
  status.physicalTotal = totalMB << 20;
  status.physicalFree = freeMB << 20;
  status.pageFileTotal = swapTotalMB << 20;
  status.pageFileFree = swapFreeMB << 20;
  return status;
}

}  // namespace kesto::test
