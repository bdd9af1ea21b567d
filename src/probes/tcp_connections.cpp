/*
 * Turns the platform's TCP table into the texts of a connection list. ReadTcpConnections fetches
 * the rows from a TcpTableSource. ConnectionRecords then drops each row that is neither listening
 * nor established and formats the rest: it names known ports, shortens IPv6 addresses and puts "*"
 * on the remote side of listening endpoints.
 */
#include "probes/tcp_connections.h"

#include <array>
#include <cstdio>

#include "probes/network_monitor.h"

namespace kesto {
namespace {

struct PortName {
  std::uint16_t port;
  const char* name;
};

// Searched in this order; the trailing spaces are part of the names.
constexpr std::array<PortName, 29> kPortNames{{
    {0, "LOOPBACK"}, {7, "ECHO"},     {9, "DISCRD"},    {13, "DAYTIM"},  {17, "QOTD"},   {19, "CHARGEN"},
    {20, "FTP "},    {21, "FTPC"},    {23, "TELNET"},   {25, "SMTP"},    {37, "TIME"},   {43, "WHOIS"},
    {53, "DNS "},    {67, "BOOTPS"},  {68, "BOOTPC"},   {69, "TFTP"},    {70, "GOPHER"}, {79, "FING"},
    {80, "HTTP"},    {88, "KERB"},    {109, "POP2"},    {110, "POP3"},   {119, "NNTP"},  {123, "NTP "},
    {135, "LOCSVC"}, {137, "NBNAME"}, {138, "NBDGRAM"}, {139, "NBSESS"}, {161, "SNMP"},
}};

// A listening endpoint's remote side: any address, any port.
const char* const kAnyRemote = "*";

}  // namespace

// A linear search where the first match wins. Other ports print in decimal padded to four
// characters, so 443 gives " 443". Ports above 9999 take five characters, which the eight-byte
// buffer still holds.
std::string FormatPort(std::uint16_t port) {
  for (const PortName& known : kPortNames)
    if (known.port == port) return known.name;
  char text[8];
  std::snprintf(text, sizeof text, "%4u", static_cast<unsigned>(port));
  return text;
}

// The usual short form: eight groups of lower-case hexadecimal without
// leading zeros, the longest run of two or more zero groups (the first of
// equals) written as "::".
std::string FormatIpv6Address(const Ipv6Address& address) {
  std::array<unsigned, 8> groups{};
  for (std::size_t i = 0; i < groups.size(); ++i) groups[i] = unsigned{address[2 * i]} << 8 | address[2 * i + 1];
  // Because bestLength starts at 1, a lone zero group is never shortened. A bestStart equal to the
  // size means no run was found.
  std::size_t bestStart = groups.size(), bestLength = 1;
  for (std::size_t i = 0; i < groups.size();) {
    std::size_t end = i;
    while (end < groups.size() && groups[end] == 0) ++end;
    // Only a strictly longer run replaces the best, so of two equal runs the first is kept. For
    // ::1, groups 0 to 6 are zero, which gives bestStart 0 and bestLength 7.
    if (end - i > bestLength) {
      bestStart = i;
      bestLength = end - i;
    }
    // A non-zero group moves on by one; a run of zeros is skipped whole.
    i = end == i ? i + 1 : end;
  }
  std::string text = "[";
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (i == bestStart) {
      text += "::";
      // Jumps past the run, so with ::1 the loop goes on at group 7 and yields "[::1]".
      i += bestLength - 1;
      continue;
    }
    // No separator right after the bracket or after "::".
    if (text.back() != '[' && text.back() != ':') text += ':';
    char group[8];
    std::snprintf(group, sizeof group, "%x", groups[i]);
    text += group;
  }
  return text + "]";
}

std::string TcpStateName(std::uint32_t state) {
  switch (state) {
    case kTcpListening: return "listening";
    case kTcpEstablished: return "established";
    default: return {};
  }
}

std::vector<TTcpConnection> ConnectionRecords(const std::vector<TMibTcpRow>& rows) {
  std::vector<TTcpConnection> records;
  for (const TMibTcpRow& row : rows) {
    // Other states produce no record at all, not one with an empty State.
    if (row.dwState != kTcpListening && row.dwState != kTcpEstablished) continue;
    TTcpConnection record;
    record.LocalAddress = row.ipv6 ? FormatIpv6Address(row.localAddr6) : FormatIpAddress(row.dwLocalAddr);
    record.LocalPort = FormatPort(row.localPort);
    if (row.dwState == kTcpListening) {
      record.RemoteAddress = kAnyRemote;
      record.RemotePort = kAnyRemote;
    } else {
      record.RemoteAddress = row.ipv6 ? FormatIpv6Address(row.remoteAddr6) : FormatIpAddress(row.dwRemoteAddr);
      record.RemotePort = FormatPort(row.remotePort);
    }
    record.State = TcpStateName(row.dwState);
    record.Program = row.program;
    records.push_back(std::move(record));
  }
  return records;
}

std::vector<TTcpConnection> ReadTcpConnections(TcpTableSource& source) {
  const std::optional<std::vector<TMibTcpRow>> rows = source.FetchTcpTable();
  // An unreadable table gives the same empty list as a table with no connections.
  if (!rows) return {};
  return ConnectionRecords(*rows);
}

std::vector<TTcpConnection> ReadTcpConnections() {
  const std::unique_ptr<TcpTableSource> source = CreatePlatformTcpTableSource();
  if (!source) return {};
  return ReadTcpConnections(*source);
}

}  // namespace kesto
