// The default route's interface, from real captures of the kernel's routing
// tables and from lines that must not count.
#include <gtest/gtest.h>

#include "probes/linux/proc_default_route.h"
#include "probes/linux/proc_route_parsers.h"

namespace kesto {
namespace {

// The fixture directory, with its trailing slash, so a file name can be appended with +.
const std::string kProc = KESTO_FIXTURES "/proc/";

// ProcDefaultRoute takes the IPv4 and IPv6 table paths. Interface() returns the chosen name, or an
// empty string when there is no default route or neither file can be read. The IPv4 table wins
// when it has a default route; otherwise an up IPv6 default route is used.
TEST(ProcDefaultRoute, Captures) {
  const struct {
    const char* name;
    const char* route;
    const char* ipv6Route;
    const char* expected;
  } cases[] = {
      {"the IPv4 default route", "net_route", "net_ipv6_route", "eth0"},
      {"IPv4 before IPv6; a home network's 192.168 gateway; the lowest metric; a VPN's two half routes are no default",
       "net_route_home", "net_ipv6_route", "wlp2s0"},
      {"only an IPv6 default route", "net_route_none", "net_ipv6_route", "eth0"},
      {"no default route: the kernel's unreachable ::/0 on lo is none", "net_route_none", "net_ipv6_route_none", ""},
      {"tables that cannot be read", "no_such_route", "no_such_ipv6_route", ""},
  };
  for (const auto& c : cases) {
    ProcDefaultRoute route(kProc + c.route, kProc + c.ipv6Route);
    EXPECT_EQ(route.Interface(), c.expected) << c.name;
  }
}

// The flags are hex route flags: 0002 lacks the up bit 0001, 0201 carries the reject bit 0200, and
// 0003 is an up gateway route. A 16-character name is too long. A line that stops before the mask,
// or has a non-numeric metric, is skipped. With equal metrics the earlier line is kept, and the
// "no trailing line end" case has no header at all, so none is required.
TEST(DefaultRouteInterface, LinesThatDoNotCount) {
  const std::string header = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
  const struct {
    const char* name;
    std::string text;
    const char* expected;
  } cases[] = {
      {"a route that is down", header + "eth0\t00000000\t0101A8C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n", ""},
      {"a reject route", header + "eth0\t00000000\t00000000\t0201\t0\t0\t0\t00000000\t0\t0\t0\n", ""},
      {"a name longer than the kernel allows",
       header + "abcdefghijklmnop\t00000000\t0101A8C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n", ""},
      {"a line cut short", header + "eth0\t00000000\t0101A8C0\t0003\t0\t0\t0", ""},
      {"a metric that is no number", header + "eth0\t00000000\t0101A8C0\t0003\t0\t0\tx\t00000000\t0\t0\t0\n", ""},
      {"of equal metrics the first",
       header + "eth1\t00000000\t0101A8C0\t0003\t0\t0\t5\t00000000\t0\t0\t0\n" +
           "eth0\t00000000\t0101A8C0\t0003\t0\t0\t5\t00000000\t0\t0\t0\n",
       "eth1"},
      {"no trailing line end", "wlan0\t00000000\t0101A8C0\t0003\t0\t0\t0\t00000000\t0\t0\t0", "wlan0"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(proc::DefaultRouteInterface(c.text), c.expected) << c.name;
}

TEST(DefaultRouteInterface6, LinesThatDoNotCount) {
  const std::string zero(32, '0');
  // Builds one ipv6_route line: destination, prefix length, an all-zero source with prefix 00, an
  // all-zero next hop, then metric, reference count, use count, flags and device name, all hex
  // except the name.
  const auto line = [&](const std::string& destination, const char* prefix, const char* metric, const char* flags,
                        const char* name) {
    return destination + " " + prefix + " " + zero + " 00 " + zero + " " + metric + " 00000001 00000000 " + flags +
           " " + name + "\n";
  };
  const struct {
    const char* name;
    std::string text;
    const char* expected;
  } cases[] = {
      {"the lowest metric",
       line(zero, "00", "00000400", "00000003", "wlan0") + line(zero, "00", "00000100", "00000003", "eth0"), "eth0"},
      {"a prefix that is not ::/0", line(zero, "01", "00000100", "00000003", "tun0"), ""},
      {"a destination that is not ::", line("2000" + zero.substr(4), "00", "00000100", "00000003", "tun0"), ""},
      {"a route that is down", line(zero, "00", "00000100", "00000002", "eth0"), ""},
      {"a metric that is no number", line(zero, "00", "zz", "00000003", "eth0"), ""},
      {"no name", zero + " 00 " + zero + " 00 " + zero + " 00000100 00000001 00000000 00000003\n", ""},
  };
  // Only a destination of :: with prefix 00, the up bit in the flags, a hex metric and a device
  // name make a line count. Of two such lines the lower metric wins, so 0x100 beats 0x400.
  for (const auto& c : cases) EXPECT_EQ(proc::DefaultRouteInterface6(c.text), c.expected) << c.name;
}

}  // namespace
}  // namespace kesto
