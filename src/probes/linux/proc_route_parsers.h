#pragma once
// Parsers of the kernel's routing tables, for the interface the machine's
// traffic leaves by. They take the text, never read past it, and leave out a
// line they cannot read whole.
#include <string>
#include <string_view>

namespace kesto::proc {

// /proc/net/route: the interface of the IPv4 default route (destination and
// mask 0, up) with the lowest metric; the first of equals. Empty when none.
std::string DefaultRouteInterface(std::string_view routeText);

// /proc/net/ipv6_route: the interface of the IPv6 default route (::/0, up,
// not a reject route) with the lowest metric; the first of equals. Empty
// when none.
std::string DefaultRouteInterface6(std::string_view ipv6RouteText);

}  // namespace kesto::proc
