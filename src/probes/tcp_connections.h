#pragma once
// The machine's listening and established TCP endpoints, IPv4 and IPv6, as
// the texts a connection list shows.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kesto {

// A 16-byte IPv6 address, first byte first.
using Ipv6Address = std::array<std::uint8_t, 16>;

// One row of the platform's TCP table. IPv4 addresses hold their first octet
// in the lowest byte (as FormatIpAddress takes them); ports are in host order.
struct TMibTcpRow {
  TMibTcpRow() = default;
  // An IPv4 row.
  TMibTcpRow(std::uint32_t state, std::uint32_t localAddr, std::uint16_t localPortNumber, std::uint32_t remoteAddr,
             std::uint16_t remotePortNumber)
      : dwState(state),
        dwLocalAddr(localAddr),
        localPort(localPortNumber),
        dwRemoteAddr(remoteAddr),
        remotePort(remotePortNumber) {}

  std::uint32_t dwState = 0;  // the kernel's state number (0x0A listening, 0x01 established)
  std::uint32_t dwLocalAddr = 0;
  std::uint16_t localPort = 0;
  std::uint32_t dwRemoteAddr = 0;
  std::uint16_t remotePort = 0;
  // An IPv6 endpoint has its addresses here instead (an IPv4-mapped one is
  // an IPv4 row).
  bool ipv6 = false;
  Ipv6Address localAddr6{};
  Ipv6Address remoteAddr6{};
  std::uint64_t inode = 0;  // the socket's inode; 0 when unknown
  std::string program;      // the name of the program that holds it; empty when unknown
};

inline constexpr std::uint32_t kTcpEstablished = 0x01;
inline constexpr std::uint32_t kTcpListening = 0x0A;

// One listed endpoint: five texts, with the alignment spaces of the formats,
// and the program that holds it.
struct TTcpConnection {
  std::string LocalAddress;  // an IPv6 one in brackets: "[::1]"
  std::string LocalPort;
  std::string RemoteAddress;  // "*" for a listening endpoint, which has no remote side
  std::string RemotePort;     // "*" likewise
  std::string State;          // "listening" or "established"
  std::string Program;        // empty when it cannot be known
};

// The platform's TCP tables (Linux: /proc/net/tcp and tcp6); tests substitute fakes.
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

// An IPv6 address as text, in brackets, shortened as usual: "[fe80::1]".
std::string FormatIpv6Address(const Ipv6Address& address);

// "listening", "established", or "" for a state the list does not show.
std::string TcpStateName(std::uint32_t state);

// The records of the listening and established rows, in the rows' order.
std::vector<TTcpConnection> ConnectionRecords(const std::vector<TMibTcpRow>& rows);

// The records of the table `source` gives; none when it cannot be read.
std::vector<TTcpConnection> ReadTcpConnections(TcpTableSource& source);
// The records of this machine's table.
std::vector<TTcpConnection> ReadTcpConnections();

}  // namespace kesto
