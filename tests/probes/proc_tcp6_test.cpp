// IPv6 rows, the owners of sockets and the connection list as a whole, from
// real captures, a fixture tree of processes and this machine's own /proc.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "probes/linux/proc_net_parsers.h"
#include "probes/linux/proc_tcp_source.h"
#include "probes/linux/socket_owners.h"
#include "support/temp_dir.h"

namespace kesto {
namespace {

const std::string kProc = KESTO_FIXTURES "/proc/";
const std::string kProcRoot = KESTO_FIXTURES "/proc_root";

// Reads the whole file as bytes; a path that cannot be opened yields an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The six text columns of a record in display order, so a row can be compared with a vector
// literal.
std::vector<std::string> Texts(const TTcpConnection& r) {
  return {r.LocalAddress, r.LocalPort, r.RemoteAddress, r.RemotePort, r.State, r.Program};
}

TEST(ParseNetTcp6, Capture) {
  // Listening on [::] (dual stack) and [::1], a connection over ::1 seen from
  // both ends, and an IPv4 client of the dual-stack socket.
  const auto rows = proc::ParseNetTcp6(ReadAll(kProc + "net_tcp6"));
  // Ports come out as numbers from the hex text: 0xAFA7 is 44967 and 0x9ECA is 40650, the same
  // values the formatted records show.
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_TRUE(rows[0].ipv6);
  EXPECT_EQ(rows[0].localAddr6, Ipv6Address{});
  EXPECT_EQ(rows[0].localPort, 0xAFA7);
  EXPECT_EQ(rows[0].dwState, kTcpListening);
  EXPECT_EQ(rows[0].inode, 3592027u);
  EXPECT_EQ(rows[1].localAddr6, (Ipv6Address{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(rows[2].remotePort, 0x9ECA);
  EXPECT_EQ(rows[2].dwState, kTcpEstablished);
  // ::ffff:127.0.0.1 on both sides: an IPv4 row.
  EXPECT_FALSE(rows[3].ipv6);
  // A row with both ends ::ffff: mapped becomes an IPv4 row. The last 32 bits of each address are
  // kept as the hex text reads, 0x0100007F.
  EXPECT_EQ(rows[3].dwLocalAddr, 0x0100007Fu);
  EXPECT_EQ(rows[3].dwRemoteAddr, 0x0100007Fu);
  EXPECT_EQ(rows[3].remotePort, 0xD312);
}

TEST(ParseNetTcp6, LinesThatDoNotRead) {
  const std::string zero(32, '0');
  const std::string one = "00000000000000000000000001000000";
  const std::string mapped = "0000000000000000FFFF00000100007F";
  // The fields after the state, with 77 in the inode position.
  const std::string tail = " 00000000:00000000 00:00000000 00000000  1000 0 77 1 0000000000000000 20 0 0 10 -1";
  const struct {
    const char* name;
    std::string line;
    std::size_t rows;
  } cases[] = {
      {"a whole row", "   0: " + one + ":0277 " + one + ":9A89 01" + tail, 1},
      {"a mapped address listening: its remote side is all zeros", "0: " + mapped + ":0050 " + zero + ":0000 0A" + tail,
       1},
      {"an IPv6 end and a mapped one", "0: " + one + ":0277 " + mapped + ":9A89 01" + tail, 0},
      {"an address one digit short", "0: " + one.substr(1) + ":0277 " + one + ":9A89 01" + tail, 0},
      {"an address that is no number", "0: " + std::string(32, 'g') + ":0277 " + one + ":9A89 01" + tail, 0},
      {"a port too wide", "0: " + one + ":10277 " + one + ":9A89 01" + tail, 0},
      {"no state", "0: " + one + ":0277 " + one + ":9A89", 0},
      {"no slot", one + ":0277 " + one + ":9A89 01" + tail, 0},
      {"cut after the state: listed, without an inode", "0: " + one + ":0277 " + one + ":9A89 01", 1},
  };
  // A row needs the slot prefix, two address:port pairs of exactly 32 and 4 hex digits, and a
  // state. Both ends must be of one kind, both IPv6 or both mapped, except that a mapped
  // listener's all-zero remote side is accepted. Whatever follows the state may be missing.
  for (const auto& c : cases) EXPECT_EQ(proc::ParseNetTcp6(c.line).size(), c.rows) << c.name;
  // An inode field that is not a number keeps the row, with inode 0, instead of dropping it.
  EXPECT_EQ(proc::ParseNetTcp6("0: " + one + ":0277 " + one + ":9A89 01 0:0 0:0 0 1000 0 x").front().inode, 0u);
}

TEST(SocketOwners, FixtureTree) {
  // 3592341 is cupsd's; a pipe with the same number is not a socket;
  // "sys" is no process; 1's descriptors cannot be read; 999 named itself
  // with an escape sequence.
  const auto owners = SocketOwners(kProcRoot, {3592341, 3592026, 3592029, 3592025, 3592027, 424242});
  const std::unordered_map<std::uint64_t, std::string> expected{
      {3592341, "cupsd"}, {3592026, "python3"}, {3592029, "python3"}, {3592025, "sh?[31m"}};
  EXPECT_EQ(owners, expected);
  // An empty inode list, or a root that does not exist, gives an empty map.
  EXPECT_TRUE(SocketOwners(kProcRoot, {}).empty());
  EXPECT_TRUE(SocketOwners(kProcRoot + "/no_such_folder", {3592341}).empty());
}

TEST(ReadTcpConnections, CapturesWithOwners) {
  // The arguments are the IPv4 table, the IPv6 table and the root to look for owners under.
  ProcTcpSource source(kProc + "net_tcp", kProc + "net_tcp6", kProcRoot);
  const auto records = ReadTcpConnections(source);
  ASSERT_EQ(records.size(), 13u) << "eight IPv4 rows, then five IPv6 ones";
  const std::vector<std::vector<std::string>> ipv6 = {
      {"[::]", "44967", "*", "*", "listening", ""},
      {"[::1]", "39561", "*", "*", "listening", "cupsd"},
      {"[::1]", "39561", "[::1]", "40650", "established", "python3"},
      {"127.  0.  0.  1", "44967", "127.  0.  0.  1", "54034", "established", "python3"},
      {"[::1]", "40650", "[::1]", "39561", "established", "sh?[31m"},
  };
  // IPv6 records start at index 8, after the eight IPv4 ones. A listener's remote end prints as
  // "*", IPv6 addresses appear in brackets and IPv4 ones with padded octets. A socket whose owner
  // was not found gets an empty program.
  for (std::size_t i = 0; i < ipv6.size(); ++i) EXPECT_EQ(Texts(records[8 + i]), ipv6[i]) << i;

  ProcTcpSource withoutIpv6(kProc + "net_tcp", kProc + "no_such_file", kProcRoot);
  // One unreadable table costs only its own rows; the other family's rows still come back.
  EXPECT_EQ(ReadTcpConnections(withoutIpv6).size(), 8u);
  ProcTcpSource onlyIpv6(kProc + "no_such_file", kProc + "net_tcp6", kProcRoot);
  EXPECT_EQ(ReadTcpConnections(onlyIpv6).size(), 5u);
}

// A socket pair of the test's own, listening and connected, on one family.
struct LoopbackPair {
  int listener = -1, client = -1, accepted = -1;
  std::uint16_t port = 0;

  // The address starts zeroed, so the port is 0 and the kernel picks one, read back afterwards
  // with getsockname. Each failing step returns early and leaves the later descriptors at -1.
  explicit LoopbackPair(int family) {
    sockaddr_storage storage{};
    socklen_t length = 0;
    if (family == AF_INET) {
      auto& address = reinterpret_cast<sockaddr_in&>(storage);
      address.sin_family = AF_INET;
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      length = sizeof address;
    } else {
      auto& address = reinterpret_cast<sockaddr_in6&>(storage);
      address.sin6_family = AF_INET6;
      address.sin6_addr = in6addr_loopback;
      length = sizeof address;
    }
    auto* address = reinterpret_cast<sockaddr*>(&storage);
    listener = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0 || ::bind(listener, address, length) != 0 || ::listen(listener, 1) != 0) return;
    if (::getsockname(listener, address, &length) != 0) return;
    port = ntohs(family == AF_INET ? reinterpret_cast<sockaddr_in&>(storage).sin_port
                                   : reinterpret_cast<sockaddr_in6&>(storage).sin6_port);
    client = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (client < 0 || ::connect(client, address, length) != 0) return;
    accepted = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  }
  // Closes whichever descriptors were opened, the accepted one first and the listener last.
  ~LoopbackPair() {
    for (int fd : {accepted, client, listener})
      if (fd >= 0) ::close(fd);
  }
  // accepted is set only after every earlier step succeeded, so it alone tells whether the pair is
  // complete.
  bool Ready() const { return accepted >= 0; }
};

TEST(ReadTcpConnections, LiveSocketsOfThisTest) {
  // The process name as the kernel reports it, with the newline of /proc/self/comm removed so it
  // compares equal to the Program field.
  const std::string self = [] {
    std::string name = ReadAll("/proc/self/comm");
    if (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
  }();
  ASSERT_FALSE(self.empty());
  const struct {
    const char* name;
    int family;
    const char* address;
  } families[] = {{"IPv4", AF_INET, "127.  0.  0.  1"}, {"IPv6", AF_INET6, "[::1]"}};
  for (const auto& family : families) {
    const LoopbackPair pair(family.family);
    // This loopback may lack IPv6, so an IPv6 failure skips that family; IPv4 must work.
    if (family.family == AF_INET6 && !pair.Ready()) {
      std::cout << "no IPv6 loopback here\n";
      continue;
    }
    ASSERT_TRUE(pair.Ready()) << family.name;
    const std::string port = FormatPort(pair.port);
    int listening = 0, established = 0;
    // ReadTcpConnections with no source reads this machine's live tables, so other processes'
    // sockets appear too and are filtered by address, port and owner.
    for (const TTcpConnection& r : ReadTcpConnections()) {
      if (r.LocalAddress != family.address) continue;
      if (r.LocalPort == port && r.State == "listening" && r.RemoteAddress == "*" && r.Program == self) ++listening;
      // Both ends of the connection are this test's.
      if (r.State == "established" && r.Program == self && (r.LocalPort == port || r.RemotePort == port) &&
          r.RemoteAddress == family.address)
        ++established;
    }
    EXPECT_EQ(listening, 1) << family.name << " port " << port;
    // The client and the accepted socket both belong to this process, so the connection appears
    // twice: once with the listening port local, once with it remote.
    EXPECT_EQ(established, 2) << family.name << " port " << port;
  }
}

}  // namespace
}  // namespace kesto
