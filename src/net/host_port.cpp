/*
 * Splits a server text into a host and an optional port. A bracketed host runs up to its closing
 * bracket; otherwise the text is split at a single colon. For example "[::1]:8080" gives host
 * "::1" and port "8080", while "fe80::1" is a host with no port.
 */
#include "net/host_port.h"

#include "text/integer_text.h"

namespace kesto {
namespace {

bool IsPort(const std::string& text) {
  int number = 0;
  return ParseWhole(text, number) && number >= 1 && number <= 65535;
}

}  // namespace

std::optional<HostPort> SplitHostPort(const std::string& text) {
  HostPort result;
  std::string portText;
  bool hasPort = false;
  if (!text.empty() && text.front() == '[') {
    const auto close = text.find(']');
    if (close == std::string::npos) return std::nullopt;
    result.host = text.substr(1, close - 1);
    const std::string after = text.substr(close + 1);
    if (!after.empty()) {
      // Any text after the bracket other than a colon and a port rejects the whole name.
      if (after.front() != ':') return std::nullopt;
      hasPort = true;
      portText = after.substr(1);
    }
  } else {
    const auto colon = text.find(':');
    if (colon != std::string::npos && text.find(':', colon + 1) == std::string::npos) {
      result.host = text.substr(0, colon);
      hasPort = true;
      portText = text.substr(colon + 1);
    } else {
      result.host = text;
    }
  }
  if (result.host.empty()) return std::nullopt;
  if (hasPort) {
    // An empty port text, as in "host:", fails here.
    if (!IsPort(portText)) return std::nullopt;
    result.port = portText;
  }
  return result;
}

}  // namespace kesto
