/*
 * Checks how TCP connection rows become display records: ports by name or as numbers right-aligned
 * to four columns, IPv4 octets each right-aligned to three, IPv6 in shortened bracketed form, and
 * only listening or established rows kept. ConnectionRecords is fed hand-made rows,
 * ReadTcpConnections a captured proc file through ProcTcpSource and then the live system with a
 * socket the test opens itself.
 */
#include "probes/tcp_connections.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "probes/linux/proc_tcp_source.h"

namespace kesto {
namespace {

// Packs a.b.c.d with a in the lowest byte, the layout the rows hold; Addr(10, 0, 0, 5) prints as "
// 10.  0.  0.  5".
constexpr std::uint32_t Addr(unsigned a, unsigned b, unsigned c, unsigned d) { return a | b << 8 | c << 16 | d << 24; }

// The five display texts of a record in order, compared as one vector.
std::vector<std::string> Texts(const TTcpConnection& r) {
  return {r.LocalAddress, r.LocalPort, r.RemoteAddress, r.RemotePort, r.State};
}

TEST(FormatPort, NamesAndNumbers) {
  struct Case {
    const char* name;
    std::uint16_t port;
    const char* text;
  } cases[] = {
      {"port 0", 0, "LOOPBACK"},
      {"first row", 7, "ECHO"},
      {"trailing space kept", 53, "DNS "},
      {"FTP data", 20, "FTP "},
      {"NTP", 123, "NTP "},
      {"POP3", 110, "POP3"},
      {"last row", 161, "SNMP"},
      {"NetBIOS datagram", 138, "NBDGRAM"},
      {"unnamed, 4 wide", 8, "   8"},
      {"unnamed 1042", 1042, "1042"},
      {"wider than 4", 65535, "65535"},
      {"443 has no name", 443, " 443"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatPort(c.port), c.text) << c.name;

  // The loop counts ports whose text differs from the plain number (right-aligned to 4 under 1000,
  // bare from 1000 on); 29 of the 65536 have names.
  int named = 0;
  for (int port = 0; port <= 65535; ++port) {
    const std::string text = FormatPort(static_cast<std::uint16_t>(port));
    named += text != (port < 1000 ? std::string(4 - std::to_string(port).size(), ' ') : "") + std::to_string(port);
  }
  EXPECT_EQ(named, 29);
}

TEST(ConnectionRecords, OnlyListeningAndEstablishedRowsInOrder) {
  // Of five rows, time wait and fin wait 2 are dropped and the other three keep table order.
  const std::vector<TMibTcpRow> rows{
      {kTcpListening, 0, 25, 0, 0},
      {0x06 /* time wait */, Addr(10, 0, 0, 1), 80, Addr(10, 0, 0, 2), 5000},
      {kTcpEstablished, Addr(192, 168, 1, 10), 1042, Addr(10, 0, 0, 5), 110},
      {0x05 /* fin wait 2: not established here */, Addr(127, 0, 0, 1), 1, Addr(127, 0, 0, 1), 2},
      {kTcpListening, Addr(127, 0, 0, 1), 53, Addr(0, 0, 0, 0), 9999},
  };
  const auto records = ConnectionRecords(rows);
  ASSERT_EQ(records.size(), 3u);
  // Address 0 prints as zeros padded to three columns each, and port 25 by its name.
  EXPECT_EQ(Texts(records[0]), (std::vector<std::string>{"  0.  0.  0.  0", "SMTP", "*", "*", "listening"}));
  EXPECT_EQ(Texts(records[1]),
            (std::vector<std::string>{"192.168.  1. 10", "1042", " 10.  0.  0.  5", "POP3", "established"}));
  // A listening endpoint has no remote side, whatever the table holds there.
  EXPECT_EQ(Texts(records[2]), (std::vector<std::string>{"127.  0.  0.  1", "DNS ", "*", "*", "listening"}));
  EXPECT_EQ(TcpStateName(kTcpListening), "listening");
  EXPECT_EQ(TcpStateName(kTcpEstablished), "established");
  EXPECT_EQ(TcpStateName(0x06), "");
}

TEST(FormatIpv6Address, ShortForms) {
  // Fills bytes from the front and leaves the rest zero, so bytes({}) is all zeros.
  const auto bytes = [](std::initializer_list<int> list) {
    Ipv6Address address{};
    std::size_t i = 0;
    for (int b : list) address[i++] = static_cast<std::uint8_t>(b);
    return address;
  };
  const struct {
    const char* name;
    Ipv6Address address;
    const char* text;
  } cases[] = {
      {"loopback", bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}), "[::1]"},
      {"any", bytes({}), "[::]"},
      {"link-local", bytes({0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}), "[fe80::1]"},
      {"zeros at the end", bytes({0x20, 0x01, 0x0d, 0xb8}), "[2001:db8::]"},
      {"leading zeros of a group dropped, a lone zero group kept",
       bytes({0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0x0a, 0xbc}), "[2001:db8:0:1::abc]"},
      {"the longer of two zero runs", bytes({0x20, 0x01, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1}), "[2001:0:0:1::1]"},
      {"the first of two equal runs", bytes({0, 1, 0, 0, 0, 0, 0, 2, 0, 3, 0, 0, 0, 0, 0, 4}), "[1::2:3:0:0:4]"},
  };
  // Groups print in lower-case hex without leading zeros and the longest run of zero groups
  // becomes "::", the first where two tie: in 1,0,0,2,3,0,0,4 the first pair is compressed.
  for (const auto& c : cases) EXPECT_EQ(FormatIpv6Address(c.address), c.text) << c.name;
}

TEST(ReadTcpConnections, RealCapture) {
  ProcTcpSource capture(KESTO_FIXTURES "/proc/net_tcp", KESTO_FIXTURES "/proc/no_such_file");
  const auto records = ReadTcpConnections(capture);
  // Ten rows, of which one is closing (08) and one finishing (05).
  ASSERT_EQ(records.size(), 8u);
  EXPECT_EQ(Texts(records[0]), (std::vector<std::string>{"  0.  0.  0.  0", "2024", "*", "*", "listening"}));
  EXPECT_EQ(Texts(records[1]), (std::vector<std::string>{"127.  0.  0.  1", "POP3", "*", "*", "listening"}));
  EXPECT_EQ(Texts(records[4]),
            (std::vector<std::string>{"127.  0.  0.  1", "POP3", "127.  0.  0.  1", "34118", "established"}));
  EXPECT_EQ(Texts(records[7]),
            (std::vector<std::string>{"127.  0.  0.  1", "34118", "127.  0.  0.  1", "POP3", "established"}));

  // With both files missing the result is an empty list, not an error.
  ProcTcpSource missing(KESTO_FIXTURES "/proc/no_such_file", KESTO_FIXTURES "/proc/no_such_file");
  EXPECT_TRUE(ReadTcpConnections(missing).empty());
}

TEST(ReadTcpConnections, LiveListeningSocketIsListed) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(fd, 0);
  // Zeroed, so the port is 0 and the kernel picks a free one, which getsockname reads back.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(fd, 1), 0);
  socklen_t length = sizeof address;
  ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
  // Formatted through FormatPort so it compares with the record's text whatever its width or name.
  const std::string port = FormatPort(ntohs(address.sin_port));

  // Read from the live table while the socket still listens; it is closed only afterwards.
  const auto records = ReadTcpConnections();
  ::close(fd);
  bool found = false;
  for (const TTcpConnection& r : records)
    found |=
        r.LocalAddress == "127.  0.  0.  1" && r.LocalPort == port && r.RemoteAddress == "*" && r.State == "listening";
  EXPECT_TRUE(found) << "port " << port;
}

}  // namespace
}  // namespace kesto
