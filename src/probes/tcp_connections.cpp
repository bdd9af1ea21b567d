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

const char* const kNoRemote = "...";

}  // namespace

std::string FormatPort(std::uint16_t port) {
  for (const PortName& known : kPortNames)
    if (known.port == port) return known.name;
  char text[8];
  std::snprintf(text, sizeof text, "%4u", static_cast<unsigned>(port));
  return text;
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
    if (row.dwState != kTcpListening && row.dwState != kTcpEstablished) continue;
    TTcpConnection record;
    record.LocalAddress = FormatIpAddress(row.dwLocalAddr);
    record.LocalPort = FormatPort(row.localPort);
    if (row.dwRemoteAddr != 0) {
      record.RemoteAddress = FormatIpAddress(row.dwRemoteAddr);
      record.RemotePort = FormatPort(row.remotePort);
    } else {
      record.RemoteAddress = kNoRemote;
      record.RemotePort = kNoRemote;
    }
    record.State = TcpStateName(row.dwState);
    records.push_back(std::move(record));
  }
  return records;
}

std::vector<TTcpConnection> ReadTcpConnections(TcpTableSource& source) {
  const std::optional<std::vector<TMibTcpRow>> rows = source.FetchTcpTable();
  if (!rows) return {};
  return ConnectionRecords(*rows);
}

std::vector<TTcpConnection> ReadTcpConnections() {
  const std::unique_ptr<TcpTableSource> source = CreatePlatformTcpTableSource();
  if (!source) return {};
  return ReadTcpConnections(*source);
}

}  // namespace kesto
