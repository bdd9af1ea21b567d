#pragma once
// TSystemProbe measures the machine on a timer: resources, memory status, swap
// and CPU usage. Everything the gadget shows about them is read from its values
// after a refresh. The platform figures come through a MachineSource.
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "probes/machine_source.h"

namespace kesto {

// Free resource percentages; 101 means "not available on this platform".
struct TResources {
  std::uint8_t SystemResources = 101;
  std::uint8_t GDIResources = 101;
  std::uint8_t UserResources = 101;
};

// The memory status, in bytes. The counts are 64-bit: 32-bit counts are wrong
// on any machine with more than 4 GiB.
struct TMemory {
  std::uint8_t MemoryLoad = 0;
  std::int64_t SwapFileSize = 0;  // page file in use
  std::int32_t SwapUsage = 0;     // percent of page file in use
  std::int64_t PhysicalTotal = 0;
  std::int64_t PhysicalFree = 0;
  std::int64_t PageFileTotal = 0;
  std::int64_t PageFileFree = 0;
  std::int64_t VirtualTotal = 0;
  std::int64_t VirtualFree = 0;
};

struct TKernel {
  std::int32_t CPUUsage = -1;  // percent since the previous refresh; -1 = not read
  std::int32_t Threads = -1;   // not available here
  std::int32_t VMs = -1;       // not available here
};

// Dial-up adapter counters: not available on this platform, kept at their start values.
struct TDialUp {
  std::int32_t ConnectSpeed = 0;
  std::int32_t BytesRecvd = 0;
  std::int32_t BytesXmit = 0;
  std::int32_t TotalBytesRecvd = 0;
  std::int32_t TotalBytesXmit = 0;
};

// A failure of a measurement; its message is the one shown to the user.
class EProbeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TSystemProbe {
 public:
  using Notify = std::function<void(TSystemProbe& sender)>;
  using TickSource = std::function<std::uint32_t()>;

  explicit TSystemProbe(std::unique_ptr<MachineSource> source);
  ~TSystemProbe();
  TSystemProbe(const TSystemProbe&) = delete;
  TSystemProbe& operator=(const TSystemProbe&) = delete;

  // The owner's stored configuration has been applied: measure once if the timer runs.
  void Loaded();

  std::int32_t RefreshInterval() const { return refreshInterval_; }
  void SetRefreshInterval(std::int32_t ms);
  bool AutoRefresh() const { return autoRefresh_; }
  void SetAutoRefresh(bool on);
  const std::string& Status() const { return status_; }
  std::int32_t RefreshTime() const { return refreshTime_; }
  void SetRefreshTime(std::int32_t ms) { refreshTime_ = ms; }
  bool SmartRefresh() const { return smartRefresh_; }
  void SetSmartRefresh(bool on) { smartRefresh_ = on; }

  const TResources& Resources() const { return resources_; }
  const TMemory& Memory() const { return memory_; }
  const TKernel& Kernel() const { return kernel_; }
  const TDialUp& DialUp() const { return dialUp_; }

  // Each logical CPU's usage is measured only while something wants it (a
  // sensor reader of a shown CPU): the first want starts it, with fresh
  // baselines, the release of the last one stops it.
  void AddCoreUsageWant();
  void ReleaseCoreUsageWant();
  bool CoreUsageWanted() const { return coreWants_ > 0; }
  // The usage of the CPU the kernel numbers `id`, in percent over the last
  // refresh, computed as the total figure is. Nothing until two refreshes
  // have read the CPU while wanted, nor while the CPU has no times (offline).
  std::optional<std::int32_t> CoreUsage(std::uint32_t id) const;
  // How many CPUs the machine is configured for, when the platform knows.
  std::optional<std::uint32_t> ConfiguredCoreCount() const { return source_->ConfiguredCoreCount(); }

  // Measures everything now, then raises OnRefreshed. Throws EProbeError.
  void Refresh();

  Notify OnRefreshed;
  // Where a failure of a timer-driven refresh goes (the application's error
  // handler); without one it is written to stderr. The timer keeps running.
  std::function<void(const std::exception&)> OnTimerError;
  // Milliseconds since start-up (32-bit); replaceable by tests.
  TickSource Tick;
  // Lets pending GUI events run once in the middle of the CPU measurement.
  std::function<void()> ProcessMessages;

  bool TimerActive() const { return timer_.isActive(); }
  int TimerInterval() const { return timer_.interval(); }

 private:
  void UpdateMemory();
  void UpdateKernel();
  void UpdateCores();
  void OnTimer();

  std::unique_ptr<MachineSource> source_;
  QTimer timer_;
  std::int32_t refreshInterval_ = 0;
  bool autoRefresh_ = false;
  std::string status_;
  std::int32_t refreshTime_ = -1;
  bool smartRefresh_ = false;

  TResources resources_;
  TMemory memory_;
  TKernel kernel_;
  TDialUp dialUp_;

  // The previous CPU sample; `sampled_` is false until the first one.
  bool sampled_ = false;
  CpuTimes previous_;

  // One logical CPU's previous sample and its usage, indexed by its number.
  struct CoreSample {
    bool sampled = false;  // `previous` holds its last reading
    bool seen = false;     // the last reading had its line
    CpuTimes previous;
    std::optional<std::int32_t> usage;
  };
  int coreWants_ = 0;
  std::vector<CoreSample> cores_;
};

// Milliseconds of the monotonic clock, truncated to 32 bits.
std::uint32_t MonotonicTickCount();

}  // namespace kesto
