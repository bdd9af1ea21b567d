#include "probes/system_probe.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "probes/probe_arithmetic.h"

namespace kesto {
namespace {

// The platform's timers fire at most every 10 ms; a shorter interval (0 is a
// valid setting) would otherwise make the timer spin the event loop.
constexpr int kMinimumTimerInterval = 10;
// Two samples with no time between them are taken again; give up (and keep the
// previous CPU value) if the counters stand still this many times.
constexpr int kMaxSamplePolls = 2000;

}  // namespace

std::uint32_t MonotonicTickCount() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

TSystemProbe::TSystemProbe(std::unique_ptr<MachineSource> source)
    : Tick(MonotonicTickCount), ProcessMessages([] { QCoreApplication::processEvents(); }), source_(std::move(source)) {
  timer_.setTimerType(Qt::CoarseTimer);
  QObject::connect(&timer_, &QTimer::timeout, [this] { OnTimer(); });
  refreshTime_ = -1;
  SetRefreshInterval(5000);
  SetAutoRefresh(true);
}

TSystemProbe::~TSystemProbe() = default;

void TSystemProbe::Loaded() {
  if (autoRefresh_) Refresh();
}

void TSystemProbe::SetRefreshInterval(std::int32_t ms) {
  if (ms == refreshInterval_) return;
  refreshInterval_ = ms;
  timer_.setInterval(std::max<int>(ms, kMinimumTimerInterval));
}

void TSystemProbe::SetAutoRefresh(bool on) {
  if (on == autoRefresh_) return;
  autoRefresh_ = on;
  // Starting the timer again begins a new full interval.
  if (on)
    timer_.start();
  else
    timer_.stop();
}

void TSystemProbe::OnTimer() {
  try {
    Refresh();
  } catch (const std::exception& error) {
    if (OnTimerError)
      OnTimerError(error);
    else
      std::fprintf(stderr, "kestomon: %s\n", error.what());
  }
}

void TSystemProbe::Refresh() {
  status_ = "Refreshing...";
  const std::uint32_t started = Tick();
  // This platform has no resource meters: they stay "not available" (101).
  resources_ = TResources{};
  UpdateMemory();
  UpdateKernel();
  if (refreshTime_ == -1) {
    refreshTime_ = static_cast<std::int32_t>(Tick() - started);
    if (smartRefresh_) SetRefreshInterval(5 * refreshTime_);
  }
  status_ = "Ready";
  if (OnRefreshed) OnRefreshed(*this);
}

void TSystemProbe::UpdateMemory() {
  const std::optional<MemoryStatus> status = source_->ReadMemory();
  if (!status) return;  // keep the last values
  memory_.MemoryLoad = static_cast<std::uint8_t>(std::min<std::uint32_t>(status->memoryLoad, 100));
  memory_.PhysicalTotal = static_cast<std::int64_t>(status->physicalTotal);
  memory_.PhysicalFree = static_cast<std::int64_t>(status->physicalFree);
  memory_.VirtualTotal = static_cast<std::int64_t>(status->virtualTotal);
  memory_.VirtualFree = static_cast<std::int64_t>(status->virtualFree);
  memory_.PageFileTotal = static_cast<std::int64_t>(status->pageFileTotal);
  memory_.PageFileFree = static_cast<std::int64_t>(status->pageFileFree);
  memory_.SwapFileSize = static_cast<std::int64_t>(status->pageFileTotal - status->pageFileFree);
  memory_.SwapUsage = SwapUsagePercent(status->pageFileTotal, status->pageFileFree);
}

void TSystemProbe::UpdateKernel() {
  for (int poll = 0; poll < kMaxSamplePolls; ++poll) {
    const std::optional<CpuTimes> now = source_->ReadCpuTimes();
    if (!now) throw EProbeError("Error");
    if (!sampled_) {
      // The first sample only sets the baseline: measure again at once.
      previous_ = *now;
      sampled_ = true;
      continue;
    }
    const double deltaIdle = static_cast<double>(now->idle) - static_cast<double>(previous_.idle);
    const double deltaTime = static_cast<double>(now->elapsed) - static_cast<double>(previous_.elapsed);
    if (deltaTime == 0.0) {
      // No time has passed since the previous sample: wait for the clock to move.
      std::this_thread::sleep_for(std::chrono::microseconds(500));
      continue;
    }
    const std::int32_t usage = CpuUsagePercent(deltaIdle, deltaTime, source_->ProcessorCount());
    if (ProcessMessages) ProcessMessages();
    kernel_.CPUUsage = usage;
    kernel_.Threads = -1;
    kernel_.VMs = -1;
    previous_ = *now;
    return;
  }
}

}  // namespace kesto
