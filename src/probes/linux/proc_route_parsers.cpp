#include "probes/linux/proc_route_parsers.h"

#include <net/if.h>

#include <cstdint>
#include <optional>

#include "probes/linux/proc_text.h"

namespace kesto::proc {
namespace {

// Route flags of <linux/route.h> and <linux/ipv6_route.h>.
constexpr std::uint32_t kRouteUp = 0x0001;
constexpr std::uint32_t kRouteReject = 0x0200;

// A name the kernel could have given an interface: at most IFNAMSIZ - 1
// characters. Anything longer is not a line of the table.
bool PlausibleInterfaceName(std::string_view name) { return !name.empty() && name.size() < IF_NAMESIZE; }

bool AllZeroHex(std::string_view word, std::size_t digits) {
  if (word.size() != digits) return false;
  for (const char c : word)
    if (c != '0') return false;
  return true;
}

// Keeps the candidate with the lowest metric; the first one of equals stays.
class LowestMetric {
 public:
  void Offer(std::string_view name, std::uint32_t metric) {
    if (best_ && metric >= *best_) return;
    best_ = metric;
    name_ = std::string(name);
  }
  std::string Name() const { return name_; }

 private:
  std::optional<std::uint32_t> best_;
  std::string name_;
};

}  // namespace

std::string DefaultRouteInterface(std::string_view routeText) {
  // "Iface Destination Gateway Flags RefCnt Use Metric Mask MTU Window IRTT",
  // the addresses and flags in hexadecimal, the metric in decimal.
  LowestMetric best;
  while (!routeText.empty()) {
    std::string_view line = NextLine(routeText);
    const std::string_view name = NextWord(line);
    const std::string_view destination = NextWord(line);
    NextWord(line);  // the gateway
    std::uint32_t flags = 0;
    if (!ParseWhole(NextWord(line), flags, 16)) continue;  // the header too
    NextWord(line);                                        // the reference count
    NextWord(line);                                        // the use count
    std::uint32_t metric = 0;
    if (!ParseWhole(NextWord(line), metric, 10)) continue;
    const std::string_view mask = NextWord(line);
    if (!PlausibleInterfaceName(name) || !AllZeroHex(destination, 8) || !AllZeroHex(mask, 8)) continue;
    if ((flags & kRouteUp) == 0 || (flags & kRouteReject) != 0) continue;
    best.Offer(name, metric);
  }
  return best.Name();
}

std::string DefaultRouteInterface6(std::string_view ipv6RouteText) {
  // "destination prefix source prefix next-hop metric refcnt use flags name",
  // all in hexadecimal but the name; no header line.
  LowestMetric best;
  while (!ipv6RouteText.empty()) {
    std::string_view line = NextLine(ipv6RouteText);
    const std::string_view destination = NextWord(line);
    const std::string_view prefix = NextWord(line);
    NextWord(line);  // the source
    NextWord(line);  // its prefix length
    NextWord(line);  // the next hop
    std::uint32_t metric = 0;
    if (!ParseWhole(NextWord(line), metric, 16)) continue;
    NextWord(line);  // the reference count
    NextWord(line);  // the use count
    std::uint32_t flags = 0;
    if (!ParseWhole(NextWord(line), flags, 16)) continue;
    const std::string_view name = NextWord(line);
    if (!PlausibleInterfaceName(name) || !AllZeroHex(destination, 32) || !AllZeroHex(prefix, 2)) continue;
    // The kernel keeps an unreachable ::/0 on "lo" as the table's end.
    if ((flags & kRouteUp) == 0 || (flags & kRouteReject) != 0) continue;
    best.Offer(name, metric);
  }
  return best.Name();
}

}  // namespace kesto::proc
