#pragma once
// The interface table from /proc/net/dev (64-bit counters), the interface
// indexes from if_nametoindex, the IPv4 addresses from getifaddrs and the
// default route's interface from /proc/net/route and /proc/net/ipv6_route.
#include <functional>
#include <string>

#include "probes/linux/proc_default_route.h"
#include "probes/linux/proc_file.h"
#include "probes/network_monitor.h"

namespace kesto {

class ProcInterfaceSource final : public InterfaceSource {
 public:
  // Looks up the platform index of an interface name (InterfaceIndex when empty).
  using IndexLookup = std::function<std::uint32_t(const std::string& name)>;

  explicit ProcInterfaceSource(std::string netDevPath = "/proc/net/dev", IndexLookup lookup = {},
                               std::string routePath = "/proc/net/route",
                               std::string ipv6RoutePath = "/proc/net/ipv6_route");
  ~ProcInterfaceSource() override;
  ProcInterfaceSource(const ProcInterfaceSource&) = delete;
  ProcInterfaceSource& operator=(const ProcInterfaceSource&) = delete;

  // nullopt when the file cannot be read; its unreadable lines are left out.
  // The indexes are looked up again only when the table is not the one of
  // the last time: another list of names, or a counter that went back (an
  // interface made anew under its old name starts from zero).
  std::optional<std::vector<TMibIfRow>> FetchInterfaces() override;
  // Sorted by ascending address, as the first match is the one that counts.
  std::vector<TMibIpAddrRow> FetchAddresses() override;
  // From the IPv4 routing table, else the IPv6 one.
  std::string DefaultRouteInterface() override { return defaultRoute_.Interface(); }

  // The platform index of the interface called `name`; an address label such
  // as "eth0:1" names its interface "eth0". 0 when there is no such interface.
  std::uint32_t InterfaceIndex(const std::string& name);

 private:
  struct KnownInterface {
    std::string name;
    std::uint32_t index = 0;
    std::uint64_t receivedBytes = 0, sentBytes = 0;
  };

  proc::ProcTextFile netDev_;
  IndexLookup lookup_;
  ProcDefaultRoute defaultRoute_;
  std::vector<KnownInterface> known_;  // the last table, in its order
  // Asked for the interface indexes; kept open, as each table has several.
  int indexSocket_ = -1;
};

}  // namespace kesto
