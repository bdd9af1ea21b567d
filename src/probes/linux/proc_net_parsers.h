#pragma once
// Parsers of the kernel's network tables. They take the text, never read past
// it, and leave out a line they cannot read whole instead of guessing at it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "probes/tcp_connections.h"

namespace kesto::proc {

// One interface line of /proc/net/dev.
struct NetDevLine {
  std::string name;
  std::uint64_t receivedBytes = 0;
  std::uint64_t sentBytes = 0;
};

// /proc/net/dev: "name: " and sixteen counters (receive bytes first, transmit
// bytes ninth). Header lines, and lines without a name or with a missing or
// non-numeric counter, are left out; the others keep the file's order.
std::vector<NetDevLine> ParseNetDev(std::string_view text);

// /proc/net/tcp: "sl: local remote st ... inode" with hexadecimal
// address:port pairs. Rows keep the file's order; lines that do not read are
// left out (a missing or unreadable inode only leaves the inode 0).
std::vector<TMibTcpRow> ParseNetTcp(std::string_view text);

// /proc/net/tcp6 likewise, with 32 hexadecimal digits an address; a row of
// IPv4-mapped addresses (a dual-stack socket's IPv4 peer) is an IPv4 row.
std::vector<TMibTcpRow> ParseNetTcp6(std::string_view text);

}  // namespace kesto::proc
