#pragma once
// The machine's own figures, except that each reading of the processor
// times adds a made-up stretch of time whose idle share goes round four
// values close to each other: the CPU usage, and with it the tray number,
// then differs from one refresh to the next by a point or two, as on a
// quiet machine (the graphs move a little, not by half their height). The benchmark measures the cost of a new tray
// icon every refresh this way, whatever the machine's load (on a machine busy with other work the real figure stays at
// 100 and the tray never changes).
#include <algorithm>
#include <memory>
#include <vector>

#include "probes/machine_source.h"

namespace kesto::bench {

class VaryingCpuSource final : public MachineSource {
 public:
  // `vary` false holds the usage at 50: the tray number never changes, so
  // what the tray costs when nothing is new is measured the same way.
  VaryingCpuSource(std::unique_ptr<MachineSource> inner, bool vary) : inner_(std::move(inner)), vary_(vary) {}

  std::optional<MemoryStatus> ReadMemory() override { return inner_->ReadMemory(); }
  int ProcessorCount() override { return inner_->ProcessorCount(); }
  std::optional<CpuTimes> ReadCpuTimes() override {
    std::optional<CpuTimes> times = inner_->ReadCpuTimes();
    if (!times) return times;
    // 10 000 units per reading dwarf the few real ticks between two cycles;
    // the usage is then 100 - per mille / 10: 48, 49, 50, 51 in turn.
    static constexpr std::uint64_t kIdlePerMille[] = {520, 510, 500, 490};
    extraElapsed_ += 10000;
    extraIdle_ += 10 * kIdlePerMille[vary_ ? readings_++ % 4 : 2] * std::uint64_t(inner_->ProcessorCount());
    times->elapsed += extraElapsed_;
    times->idle += extraIdle_;
    // Each CPU gets the same made-up stretch, so a skin's per-CPU figures
    // move as the total does.
    const std::span<const CoreTimes> real = inner_->LastCoreTimes();
    cores_.assign(real.begin(), real.end());
    const std::uint64_t perCpuIdle = extraIdle_ / std::uint64_t(std::max(inner_->ProcessorCount(), 1));
    for (CoreTimes& core : cores_) {
      core.times.elapsed += extraElapsed_;
      core.times.idle += perCpuIdle;
    }
    return times;
  }
  void SetCoreTimesWanted(bool wanted) override { inner_->SetCoreTimesWanted(wanted); }
  std::span<const CoreTimes> LastCoreTimes() const override { return cores_; }
  std::optional<std::uint32_t> ConfiguredCoreCount() const override { return inner_->ConfiguredCoreCount(); }

 private:
  std::unique_ptr<MachineSource> inner_;
  bool vary_;
  std::uint64_t extraElapsed_ = 0, extraIdle_ = 0, readings_ = 0;
  std::vector<CoreTimes> cores_;
};

}  // namespace kesto::bench
