// A server written as the command line and the settings dialog take it.
#include "net/host_port.h"

#include <gtest/gtest.h>

namespace kesto {
namespace {

// A host alone gives an empty port. A port must be all decimal digits in 1..65535, with no sign.
// An empty host is rejected, with or without brackets. Brackets are needed only to put a port
// after an IPv6 address; a bare "::1" is taken whole as the host.
TEST(SplitHostPort, TakesHostPortAndBracketedIPv6) {
  struct Row {
    const char* text;
    std::optional<HostPort> expected;
  } const rows[] = {
      {"pool.ntp.org", HostPort{"pool.ntp.org", ""}},
      {"127.0.0.1:123", HostPort{"127.0.0.1", "123"}},
      {"[::1]:123", HostPort{"::1", "123"}},
      {"[::1]", HostPort{"::1", ""}},
      {"::1", HostPort{"::1", ""}},
      {"host:65535", HostPort{"host", "65535"}},
      {"", std::nullopt},
      {":123", std::nullopt},
      {"[]:123", std::nullopt},
      {"[::1]x", std::nullopt},
      {"[::1", std::nullopt},
      {"host:", std::nullopt},
      {"host:0", std::nullopt},
      {"host:65536", std::nullopt},
      {"host:12a", std::nullopt},
      {"host:+12", std::nullopt},
  };
  for (const Row& row : rows) {
    const auto split = SplitHostPort(row.text);
    // ASSERT is used here, so a row whose presence does not match never goes on to dereference an
    // empty optional.
    ASSERT_EQ(split.has_value(), row.expected.has_value()) << row.text;
    if (!split) continue;
    EXPECT_EQ(split->host, row.expected->host) << row.text;
    EXPECT_EQ(split->port, row.expected->port) << row.text;
  }
}

}  // namespace
}  // namespace kesto
