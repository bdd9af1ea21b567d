#pragma once
// The interface the machine's default route leaves by, from the kernel's
// routing tables: the IPv4 one first, the IPv6 one when there is no IPv4
// default route.
#include <string>

#include "probes/linux/proc_file.h"

namespace kesto {

class ProcDefaultRoute {
 public:
  explicit ProcDefaultRoute(std::string routePath = "/proc/net/route",
                            std::string ipv6RoutePath = "/proc/net/ipv6_route");

  // The interface's name; empty when neither table has a default route (or
  // neither can be read).
  std::string Interface();

 private:
  proc::ProcTextFile route_;
  proc::ProcTextFile ipv6Route_;
};

}  // namespace kesto
