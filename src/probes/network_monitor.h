#pragma once
// The machine's network interfaces and the throughput of the watched one.
// (Interface only for now: the table and the sample are filled in with the
// network work; the start-up already relies on this shape.)
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kesto {

// One row of the interface table. The counters are the kernel's 64-bit ones.
struct TMibIfRow {
  std::uint32_t dwIndex = 0;  // the platform's interface index
  std::string bDescr;         // the description (here: the interface name)
  std::uint64_t dwInOctets = 0;
  std::uint64_t dwOutOctets = 0;
};

// One row of the IPv4 address table; dwAddr holds the first octet in its lowest byte.
struct TMibIpAddrRow {
  std::uint32_t dwAddr = 0;
  std::uint32_t dwIndex = 0;
};

// The platform's tables (Linux: /proc/net/dev, getifaddrs); tests substitute fakes.
class InterfaceSource {
 public:
  virtual ~InterfaceSource() = default;
  // nullopt when the table cannot be fetched.
  virtual std::optional<std::vector<TMibIfRow>> FetchInterfaces() = 0;
  virtual std::vector<TMibIpAddrRow> FetchAddresses() = 0;
};

std::unique_ptr<InterfaceSource> CreatePlatformInterfaceSource();

// "%3d." per octet, the last point removed: always 15 characters.
std::string FormatIpAddress(std::uint32_t dwAddr);

class TNetworkMonitor {
 public:
  explicit TNetworkMonitor(std::unique_ptr<InterfaceSource> source);

  // Fetches the table; a failed fetch or one without rows keeps the previous table.
  void RefreshInterfaceTable();
  const std::vector<TMibIfRow>& InterfaceTable() const { return table_; }
  // The address of the interface with this platform index, or "!not_found!".
  std::string InterfaceAddress(std::uint32_t index);

  // Recomputes the speeds of the row at NetworkDevice; never throws.
  void SampleNetwork();

  std::int32_t NetworkDevice = -1;
  double NetInSpeed = 0.0;   // KiB per second
  double NetOutSpeed = 0.0;  // KiB per second
  double NetInPeak = 1.0;
  double NetOutPeak = 1.0;
  std::uint32_t NetLastTick = 0;
  bool NetFirstSample = true;
  bool NetSpeedNeeded = false;

 private:
  std::unique_ptr<InterfaceSource> source_;
  std::vector<TMibIfRow> table_;
};

}  // namespace kesto
