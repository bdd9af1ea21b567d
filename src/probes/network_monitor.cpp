#include "probes/network_monitor.h"

#include <cstdio>

namespace kesto {

std::string FormatIpAddress(std::uint32_t dwAddr) {
  char text[20];
  std::snprintf(text, sizeof text, "%3u.%3u.%3u.%3u", dwAddr & 0xFF, (dwAddr >> 8) & 0xFF, (dwAddr >> 16) & 0xFF,
                (dwAddr >> 24) & 0xFF);
  return text;
}

TNetworkMonitor::TNetworkMonitor(std::unique_ptr<InterfaceSource> source) : source_(std::move(source)) {}

void TNetworkMonitor::RefreshInterfaceTable() {
  if (!source_) return;
  auto rows = source_->FetchInterfaces();
  if (rows && !rows->empty()) table_ = std::move(*rows);
}

std::string TNetworkMonitor::InterfaceAddress(std::uint32_t index) {
  if (source_)
    for (const TMibIpAddrRow& row : source_->FetchAddresses())
      if (row.dwIndex == index) return FormatIpAddress(row.dwAddr);
  return "!not_found!";
}

void TNetworkMonitor::SampleNetwork() {}

std::unique_ptr<InterfaceSource> CreatePlatformInterfaceSource() { return nullptr; }

}  // namespace kesto
