#pragma once
// A machine whose figures a test sets; CPU samples are handed out from a script
// (the last one repeats once the script is used up).
#include <deque>
#include <memory>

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
    return state_->lastCpu;
  }
  int ProcessorCount() override { return state_->processors; }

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
