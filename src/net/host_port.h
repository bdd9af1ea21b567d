#pragma once
// A server named as "HOST", "HOST:PORT" or "[IPv6]:PORT", as the command line
// and the settings dialog take it. A bare IPv6 address (more than one colon)
// is a host without a port: its colons cannot also mark one.
#include <optional>
#include <string>

namespace kesto {

struct HostPort {
  std::string host;
  std::string port;  // empty when none was given
};

// Nothing when the host is empty, a bracket is not closed, or the port is not
// a number from 1 to 65535.
std::optional<HostPort> SplitHostPort(const std::string& text);

}  // namespace kesto
