#pragma once
// The machine's network interfaces and the throughput of the watched one.
#include <cstdint>
#include <functional>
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
  // The interface rows in the platform's own order; nullopt when the table
  // cannot be fetched.
  virtual std::optional<std::vector<TMibIfRow>> FetchInterfaces() = 0;
  // The IPv4 address rows; empty when they cannot be fetched.
  virtual std::vector<TMibIpAddrRow> FetchAddresses() = 0;
  // The name of the interface the default route leaves by; empty when there
  // is none or it cannot be known.
  virtual std::string DefaultRouteInterface() = 0;
};

std::unique_ptr<InterfaceSource> CreatePlatformInterfaceSource();

// "%3d." per octet, the last point removed: always 15 characters.
std::string FormatIpAddress(std::uint32_t dwAddr);

// The entry texts of a device list, one per row in table order; an entry's
// position is the NetworkDevice value that chooses it.
std::vector<std::string> DeviceList(const std::vector<TMibIfRow>& table);

class TNetworkMonitor {
 public:
  // Milliseconds since start-up, 32 bits, wrapping.
  using TickSource = std::function<std::uint32_t()>;

  // Without a tick source the monotonic clock is used.
  explicit TNetworkMonitor(std::unique_ptr<InterfaceSource> source, TickSource tick = nullptr);

  // Fetches the table; a failed fetch or one without rows keeps the previous table.
  void RefreshInterfaceTable();
  const std::vector<TMibIfRow>& InterfaceTable() const { return table_; }
  // The device list of the table as last fetched (no new fetch).
  std::vector<std::string> DeviceList() const { return kesto::DeviceList(table_); }
  // The address of the interface with this platform index, or "!not_found!".
  // Fetches the address table afresh; of several addresses the lowest one counts.
  std::string InterfaceAddress(std::uint32_t index);

  // The interface of the default route; empty when none.
  std::string DefaultRouteInterface();

  // Watches the row at `position` of the table as last fetched, and follows
  // it by its name from then on; -1 (or a position without a row) watches
  // nothing.
  void WatchPosition(std::int32_t position);
  // Watches the interface called `name` wherever the table has it, and
  // whenever it has it: one that goes away and comes back is found again.
  void WatchName(const std::string& name);

  // Refreshes the table and recomputes the speeds of the watched interface;
  // never throws. No row for it (none chosen, or the interface is gone)
  // gives speeds 0, and the next sample with a row takes a fresh baseline.
  void SampleNetwork();

  // The speeds of interfaces named by sensors ("net_in:eth0"), measured by
  // SampleNetwork from the same table, only while something wants them:
  // each want names an interface, and its release ends the measurement
  // once no other want names it.
  void AddInterfaceWant(const std::string& name);
  void ReleaseInterfaceWant(const std::string& name);
  // Whether any interface speed is wanted: the network is then sampled even
  // when the skin shows no speed of the watched interface.
  bool InterfaceSpeedWanted() const { return !interfaceSpeeds_.empty(); }
  // KiB per second received and sent by the named interface over the last
  // sample. Nothing unless it is wanted and the last two samples had its
  // row: an interface that went away gives nothing, and a fresh baseline
  // when it comes back.
  std::optional<double> InterfaceInSpeed(const std::string& name) const;
  std::optional<double> InterfaceOutSpeed(const std::string& name) const;

  std::int32_t NetworkDevice = -1;  // position in InterfaceTable; -1 = none
  // The watched interface's name; when set, NetworkDevice follows it as the
  // table changes. Empty: the position alone counts.
  std::string NetworkDeviceName;
  double NetInSpeed = 0.0;            // KiB per second
  double NetOutSpeed = 0.0;           // KiB per second
  double NetInPeak = 1.0;             // largest NetInSpeed seen, never below 1
  double NetOutPeak = 1.0;            // largest NetOutSpeed seen, never below 1
  std::uint64_t NetLastInOctets = 0;  // the watched row's counters at the previous sample
  std::uint64_t NetLastOutOctets = 0;
  std::uint32_t NetLastTick = 0;  // tick at the end of the previous sample
  bool NetFirstSample = true;     // the next sample only takes a baseline
  bool NetSpeedNeeded = false;    // the skin shows a network speed

 private:
  void Sample();
  void SampleInterfaceSpeeds(std::uint32_t now);
  // NetworkDevice := the row of NetworkDeviceName, when that row moved.
  void FollowWatchedName();

  std::unique_ptr<InterfaceSource> source_;
  TickSource tick_;
  std::vector<TMibIfRow> table_;

  // One wanted interface's previous counters and its speeds.
  struct InterfaceSpeed {
    std::string name;
    int wants = 0;
    bool sampled = false;  // the last counters and tick are a baseline
    std::uint64_t lastIn = 0;
    std::uint64_t lastOut = 0;
    std::uint32_t lastTick = 0;
    std::optional<double> in;
    std::optional<double> out;
  };
  const InterfaceSpeed* FindInterfaceSpeed(const std::string& name) const;
  std::vector<InterfaceSpeed> interfaceSpeeds_;
};

}  // namespace kesto
