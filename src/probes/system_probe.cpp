#include "probes/system_probe.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "probes/probe_arithmetic.h"
#include "probes/sensor_name.h"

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
  if (coreWants_ > 0) UpdateCores();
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

namespace kesto {

void TSystemProbe::AddCoreUsageWant() {
  if (coreWants_++ == 0) source_->SetCoreTimesWanted(true);
}

void TSystemProbe::ReleaseCoreUsageWant() {
  if (coreWants_ <= 0 || --coreWants_ > 0) return;
  source_->SetCoreTimesWanted(false);
  // Wanted again later, every CPU starts from a fresh baseline.
  cores_.clear();
}

std::optional<std::int32_t> TSystemProbe::CoreUsage(std::uint32_t id) const {
  if (id >= cores_.size()) return std::nullopt;
  return cores_[id].usage;
}

void TSystemProbe::UpdateCores() {
  // The CPUs of the reading the total figure came from.
  for (CoreSample& core : cores_) core.seen = false;
  for (const CoreTimes& line : source_->LastCoreTimes()) {
    if (line.id > kMaxSensorCore) continue;  // no sensor name can ask for it
    if (line.id >= cores_.size()) cores_.resize(line.id + 1);
    CoreSample& core = cores_[line.id];
    core.seen = true;
    if (core.sampled) {
      const double deltaIdle = static_cast<double>(line.times.idle) - static_cast<double>(core.previous.idle);
      const double deltaTime = static_cast<double>(line.times.elapsed) - static_cast<double>(core.previous.elapsed);
      // No time counted keeps the figure; time counted backwards means the
      // counters began again (the CPU was taken out and put back): no figure
      // this time, this reading is the new baseline.
      if (deltaTime > 0.0)
        core.usage = CpuUsagePercent(deltaIdle, deltaTime, 1);
      else if (deltaTime < 0.0)
        core.usage.reset();
    }
    core.previous = line.times;
    core.sampled = true;
  }
  // A CPU without a line is offline: nothing to show, and a fresh baseline
  // when it comes back.
  for (CoreSample& core : cores_)
    if (!core.seen) core = CoreSample{};
}

}  // namespace kesto
