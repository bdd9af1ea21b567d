#pragma once
// The interface table from /proc/net/dev (64-bit counters), the interface
// indexes from if_nametoindex and the IPv4 addresses from getifaddrs.
#include <string>

#include "probes/linux/proc_file.h"
#include "probes/network_monitor.h"

namespace kesto {

class ProcInterfaceSource final : public InterfaceSource {
 public:
  explicit ProcInterfaceSource(std::string netDevPath = "/proc/net/dev");
  ~ProcInterfaceSource() override;
  ProcInterfaceSource(const ProcInterfaceSource&) = delete;
  ProcInterfaceSource& operator=(const ProcInterfaceSource&) = delete;

  // nullopt when the file cannot be read; its unreadable lines are left out.
  std::optional<std::vector<TMibIfRow>> FetchInterfaces() override;
  // Sorted by ascending address, as the first match is the one that counts.
  std::vector<TMibIpAddrRow> FetchAddresses() override;

  // The platform index of the interface called `name`; an address label such
  // as "eth0:1" names its interface "eth0". 0 when there is no such interface.
  std::uint32_t InterfaceIndex(const std::string& name);

 private:
  proc::ProcTextFile netDev_;
  // Asked for the interface indexes; kept open, as each table has several.
  int indexSocket_ = -1;
};

}  // namespace kesto
