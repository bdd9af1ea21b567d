#pragma once
// The machine's listening and established IPv4 TCP endpoints, as the texts a
// connection list shows.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kesto {

// One row of the platform's TCP table. Addresses hold their first octet in the
// lowest byte (as FormatIpAddress takes them); ports are in host order.
struct TMibTcpRow {
  std::uint32_t dwState = 0;  // the kernel's state number (0x0A listening, 0x01 established)
  std::uint32_t dwLocalAddr = 0;
  std::uint16_t localPort = 0;
  std::uint32_t dwRemoteAddr = 0;
  std::uint16_t remotePort = 0;
};

inline constexpr std::uint32_t kTcpEstablished = 0x01;
inline constexpr std::uint32_t kTcpListening = 0x0A;

// One listed endpoint: five texts, with the alignment spaces of the formats.
struct TTcpConnection {
  std::string LocalAddress;
  std::string LocalPort;
  std::string RemoteAddress;  // "..." for an endpoint without a remote side
  std::string RemotePort;     // "..." likewise
  std::string State;          // "listening" or "established"
};

// The platform's TCP table (Linux: /proc/net/tcp); tests substitute fakes.
class TcpTableSource {
 public:
  virtual ~TcpTableSource() = default;
  // The rows in the platform's order; nullopt when the table cannot be read.
  virtual std::optional<std::vector<TMibTcpRow>> FetchTcpTable() = 0;
};

std::unique_ptr<TcpTableSource> CreatePlatformTcpTableSource();

// A port's text: a well-known port by its short name (some with a trailing
// space), any other right-aligned in four characters ("%4d").
std::string FormatPort(std::uint16_t port);

// "listening", "established", or "" for a state the list does not show.
std::string TcpStateName(std::uint32_t state);

// The records of the listening and established rows, in the rows' order.
std::vector<TTcpConnection> ConnectionRecords(const std::vector<TMibTcpRow>& rows);

// The records of the table `source` gives; none when it cannot be read.
std::vector<TTcpConnection> ReadTcpConnections(TcpTableSource& source);
// The records of this machine's table.
std::vector<TTcpConnection> ReadTcpConnections();

}  // namespace kesto
