#include "probes/linux/proc_default_route.h"

#include "probes/linux/proc_route_parsers.h"

namespace kesto {
namespace {

// A routing table of a few thousand routes is still far below this; a
// larger one is cut, and its unfinished last line left out.
constexpr std::size_t kRouteTableLimit = std::size_t{4} << 20;

}  // namespace

ProcDefaultRoute::ProcDefaultRoute(std::string routePath, std::string ipv6RoutePath)
    : route_(std::move(routePath), kRouteTableLimit), ipv6Route_(std::move(ipv6RoutePath), kRouteTableLimit) {}

std::string ProcDefaultRoute::Interface() {
  if (const auto text = route_.Read()) {
    std::string name = proc::DefaultRouteInterface(*text);
    if (!name.empty()) return name;
  }
  if (const auto text = ipv6Route_.Read()) return proc::DefaultRouteInterface6(*text);
  return {};
}

}  // namespace kesto
