/*
 * Supplies interface rows and IPv4 address rows. The interface rows come from the net-device text
 * read through netDev_ and parsed into byte counters. Each row carries an interface index from the
 * injected lookup, or from an ioctl on a datagram socket opened on first use. The indexes of the
 * last fetch are kept in known_ and reused while the same names appear in the same order with
 * counters that have not gone down; otherwise they are rebuilt. The address rows come from
 * getifaddrs, IPv4 entries only, each given the index of its interface name and sorted stably by
 * AddressSortKey.
 */
#include "probes/linux/proc_interface_source.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "probes/linux/proc_net_parsers.h"
#include "probes/network_arithmetic.h"

namespace kesto {

ProcInterfaceSource::ProcInterfaceSource(std::string netDevPath, IndexLookup lookup, std::string routePath,
                                         std::string ipv6RoutePath)
    : netDev_(std::move(netDevPath)),
      lookup_(std::move(lookup)),
      defaultRoute_(std::move(routePath), std::move(ipv6RoutePath)) {}

ProcInterfaceSource::~ProcInterfaceSource() {
  if (indexSocket_ >= 0) ::close(indexSocket_);
}

// Only the part before ':' is used, so an alias such as eth0:1 gets eth0's index. An empty name,
// or one too long for ifr_name with its terminating zero, gets 0. When no socket can be opened,
// if_nametoindex is asked instead, which also answers 0 on failure.
std::uint32_t ProcInterfaceSource::InterfaceIndex(const std::string& name) {
  const std::string device = name.substr(0, name.find(':'));
  if (device.empty() || device.size() >= IF_NAMESIZE) return 0;
  if (indexSocket_ < 0) indexSocket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (indexSocket_ < 0) return ::if_nametoindex(device.c_str());
  ifreq request{};
  // Copies the terminating zero too; the size check above keeps the copy within ifr_name.
  std::memcpy(request.ifr_name, device.c_str(), device.size() + 1);
  if (::ioctl(indexSocket_, SIOCGIFINDEX, &request) != 0) return 0;
  return static_cast<std::uint32_t>(request.ifr_ifindex);
}

std::optional<std::vector<TMibIfRow>> ProcInterfaceSource::FetchInterfaces() {
  const std::optional<std::string_view> text = netDev_.Read();
  if (!text) return std::nullopt;
  std::vector<proc::NetDevLine> lines = proc::ParseNetDev(*text);
  // Each lookup is a system call an interface a refresh; the table of the
  // last time keeps them while it still describes the same interfaces.
  const bool sameInterfaces = std::equal(lines.begin(), lines.end(), known_.begin(), known_.end(),
                                         [](const proc::NetDevLine& line, const KnownInterface& known) {
                                           // A counter that went down may mean a new interface now
                                           // holds the name, so the indexes are looked up again.
                                           return line.name == known.name &&
                                                  line.receivedBytes >= known.receivedBytes &&
                                                  line.sentBytes >= known.sentBytes;
                                         });
  if (!sameInterfaces) known_.resize(lines.size());
  std::vector<TMibIfRow> rows;
  rows.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    proc::NetDevLine& line = lines[i];
    KnownInterface& known = known_[i];
    if (!sameInterfaces) known.name = line.name;
    // A name not found is asked for again: a failure is not worth keeping.
    if (!sameInterfaces || known.index == 0) known.index = lookup_ ? lookup_(line.name) : InterfaceIndex(line.name);
    known.receivedBytes = line.receivedBytes;
    known.sentBytes = line.sentBytes;
    TMibIfRow row;
    row.dwIndex = known.index;
    row.bDescr = std::move(line.name);
    row.dwInOctets = line.receivedBytes;
    row.dwOutOctets = line.sentBytes;
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<TMibIpAddrRow> ProcInterfaceSource::FetchAddresses() {
  std::vector<TMibIpAddrRow> rows;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return rows;
  for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET || entry->ifa_name == nullptr) continue;
    sockaddr_in address{};
    std::memcpy(&address, entry->ifa_addr, sizeof address);
    const auto* octets = reinterpret_cast<const unsigned char*>(&address.sin_addr.s_addr);
    TMibIpAddrRow row;
    row.dwAddr = std::uint32_t{octets[0]} | std::uint32_t{octets[1]} << 8 | std::uint32_t{octets[2]} << 16 |
                 std::uint32_t{octets[3]} << 24;
    row.dwIndex = InterfaceIndex(entry->ifa_name);
    rows.push_back(row);
  }
  ::freeifaddrs(list);
  // The sort is stable, so addresses with equal keys keep the order getifaddrs gave them.
  std::stable_sort(rows.begin(), rows.end(), [](const TMibIpAddrRow& a, const TMibIpAddrRow& b) {
    return AddressSortKey(a.dwAddr) < AddressSortKey(b.dwAddr);
  });
  return rows;
}

std::unique_ptr<InterfaceSource> CreatePlatformInterfaceSource() { return std::make_unique<ProcInterfaceSource>(); }

}  // namespace kesto
