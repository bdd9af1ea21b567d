#include "probes/network_monitor.h"

#include <algorithm>
#include <cstdio>

#include "probes/network_arithmetic.h"
#include "probes/system_probe.h"

namespace kesto {
std::string FormatIpAddress(std::uint32_t dwAddr) {
  char text[20];
  std::snprintf(text, sizeof text, "%3u.%3u.%3u.%3u", dwAddr & 0xFFu, (dwAddr >> 8) & 0xFFu, (dwAddr >> 16) & 0xFFu,
                (dwAddr >> 24) & 0xFFu);
  return text;
}

std::vector<std::string> DeviceList(const std::vector<TMibIfRow>& table) {
  std::vector<std::string> entries;
  entries.reserve(table.size());
  for (const TMibIfRow& row : table) entries.push_back(DeviceEntryText(row.bDescr));
  return entries;
}

TNetworkMonitor::TNetworkMonitor(std::unique_ptr<InterfaceSource> source, TickSource tick)
    : source_(std::move(source)), tick_(tick ? std::move(tick) : TickSource(MonotonicTickCount)) {}

void TNetworkMonitor::RefreshInterfaceTable() {
  if (!source_) return;
  auto rows = source_->FetchInterfaces();
  if (rows && !rows->empty()) table_ = std::move(*rows);
}

std::string TNetworkMonitor::InterfaceAddress(std::uint32_t index) {
  if (!source_) return "!not_found!";
  // The first match in a table sorted by ascending address is the lowest one.
  std::optional<std::uint32_t> lowest;
  for (const TMibIpAddrRow& row : source_->FetchAddresses())
    if (row.dwIndex == index && (!lowest || AddressSortKey(row.dwAddr) < AddressSortKey(*lowest))) lowest = row.dwAddr;
  return lowest ? FormatIpAddress(*lowest) : "!not_found!";
}

std::string TNetworkMonitor::DefaultRouteInterface() {
  return source_ ? source_->DefaultRouteInterface() : std::string();
}

void TNetworkMonitor::WatchPosition(std::int32_t position) {
  NetworkDevice = position;
  const bool hasRow = position >= 0 && static_cast<std::size_t>(position) < table_.size();
  NetworkDeviceName = hasRow ? table_[static_cast<std::size_t>(position)].bDescr : std::string();
}

void TNetworkMonitor::WatchName(const std::string& name) {
  NetworkDeviceName = name;
  NetworkDevice = -1;
  FollowWatchedName();
}

void TNetworkMonitor::FollowWatchedName() {
  if (NetworkDeviceName.empty()) return;
  // The common case, every refresh: the row is where it was.
  if (NetworkDevice >= 0 && static_cast<std::size_t>(NetworkDevice) < table_.size() &&
      table_[static_cast<std::size_t>(NetworkDevice)].bDescr == NetworkDeviceName)
    return;
  const auto row = std::find_if(table_.begin(), table_.end(),
                                [&](const TMibIfRow& candidate) { return candidate.bDescr == NetworkDeviceName; });
  NetworkDevice = row == table_.end() ? -1 : static_cast<std::int32_t>(row - table_.begin());
}

void TNetworkMonitor::SampleNetwork() {
  // A sample is a display nicety: whatever goes wrong, the values keep what
  // they had and the next refresh tries again.
  try {
    Sample();
  } catch (...) {
  }
}

void TNetworkMonitor::Sample() {
  RefreshInterfaceTable();
  FollowWatchedName();
  const std::uint32_t now = tick_();
  if (!interfaceSpeeds_.empty()) SampleInterfaceSpeeds(now);
  if (NetworkDevice < 0 || static_cast<std::size_t>(NetworkDevice) >= table_.size()) {
    NetInSpeed = NetOutSpeed = 0.0;
    // Counters kept from another interface would show a burst that never was.
    NetFirstSample = true;
    NetLastTick = tick_();
    return;
  }
  const TMibIfRow& row = table_[static_cast<std::size_t>(NetworkDevice)];
  if (NetFirstSample) {
    NetLastInOctets = row.dwInOctets;
    NetLastOutOctets = row.dwOutOctets;
    NetFirstSample = false;
  }
  const std::int64_t scaledIn = ScaledHundredthsOfKiB(CounterDelta(NetLastInOctets, row.dwInOctets));
  const std::int32_t elapsed = ElapsedTicks(NetLastTick, now);
  const std::optional<double> inSpeed = SpeedKiBPerSecond(scaledIn, elapsed);
  // Two samples within one millisecond measure nothing: leave everything as it was.
  if (!inSpeed) return;
  NetInSpeed = *inSpeed;
  const std::int64_t scaledOut = ScaledHundredthsOfKiB(CounterDelta(NetLastOutOctets, row.dwOutOctets));
  NetOutSpeed = SpeedKiBPerSecond(scaledOut, elapsed).value_or(0.0);
  NetLastInOctets = row.dwInOctets;
  NetLastOutOctets = row.dwOutOctets;
  NetInPeak = std::max({NetInSpeed, NetInPeak, 1.0});
  NetOutPeak = std::max({NetOutSpeed, NetOutPeak, 1.0});
  // Read again: the tick of the end of this sample starts the next interval.
  NetLastTick = tick_();
}

void TNetworkMonitor::AddInterfaceWant(const std::string& name) {
  for (InterfaceSpeed& speed : interfaceSpeeds_)
    if (speed.name == name) {
      ++speed.wants;
      return;
    }
  InterfaceSpeed& speed = interfaceSpeeds_.emplace_back();
  speed.name = name;
  speed.wants = 1;
}

void TNetworkMonitor::ReleaseInterfaceWant(const std::string& name) {
  const auto speed = std::find_if(interfaceSpeeds_.begin(), interfaceSpeeds_.end(),
                                  [&](const InterfaceSpeed& candidate) { return candidate.name == name; });
  if (speed != interfaceSpeeds_.end() && --speed->wants <= 0) interfaceSpeeds_.erase(speed);
}

const TNetworkMonitor::InterfaceSpeed* TNetworkMonitor::FindInterfaceSpeed(const std::string& name) const {
  for (const InterfaceSpeed& speed : interfaceSpeeds_)
    if (speed.name == name) return &speed;
  return nullptr;
}

std::optional<double> TNetworkMonitor::InterfaceInSpeed(const std::string& name) const {
  const InterfaceSpeed* speed = FindInterfaceSpeed(name);
  return speed ? speed->in : std::nullopt;
}

std::optional<double> TNetworkMonitor::InterfaceOutSpeed(const std::string& name) const {
  const InterfaceSpeed* speed = FindInterfaceSpeed(name);
  return speed ? speed->out : std::nullopt;
}

void TNetworkMonitor::SampleInterfaceSpeeds(std::uint32_t now) {
  // The arithmetic of the watched interface's speed, per wanted interface.
  // Each interval runs from one table's tick to the next one's, both read
  // right after the table: no further reading of the clock.
  for (InterfaceSpeed& speed : interfaceSpeeds_) {
    const auto row = std::find_if(table_.begin(), table_.end(),
                                  [&](const TMibIfRow& candidate) { return candidate.bDescr == speed.name; });
    if (row == table_.end()) {
      speed.sampled = false;
      speed.in.reset();
      speed.out.reset();
      continue;
    }
    if (speed.sampled) {
      const std::int32_t elapsed = ElapsedTicks(speed.lastTick, now);
      const std::optional<double> in =
          SpeedKiBPerSecond(ScaledHundredthsOfKiB(CounterDelta(speed.lastIn, row->dwInOctets)), elapsed);
      // Two samples within one millisecond measure nothing: keep the
      // speeds and the baseline.
      if (!in) continue;
      speed.in = in;
      speed.out = SpeedKiBPerSecond(ScaledHundredthsOfKiB(CounterDelta(speed.lastOut, row->dwOutOctets)), elapsed)
                      .value_or(0.0);
    }
    speed.sampled = true;
    speed.lastIn = row->dwInOctets;
    speed.lastOut = row->dwOutOctets;
    speed.lastTick = now;
  }
}

}  // namespace kesto
