// The kernel's network tables read from real captures, awkward ones and the
// live /proc of this machine.
#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "probes/linux/proc_file.h"
#include "probes/linux/proc_interface_source.h"
#include "probes/linux/proc_net_parsers.h"
#include "probes/linux/proc_tcp_source.h"
#include "probes/network_arithmetic.h"
#include "support/temp_dir.h"

namespace kesto {
namespace {

// The directory of captured /proc files; the trailing slash lets a file name be appended directly.
const std::string kProc = KESTO_FIXTURES "/proc/";

std::vector<std::string> Names(const std::vector<proc::NetDevLine>& lines) {
  std::vector<std::string> names;
  for (const auto& line : lines) names.push_back(line.name);
  return names;
}

// A missing final newline still yields the last line, and a line cut short is dropped. Garbled
// lines are dropped too, while big0, whose counters are the 64-bit maximum and 2^32, is kept.
TEST(ParseNetDev, Captures) {
  using Names_ = std::vector<std::string>;
  const Names_ all{"lo", "ifb0", "ifb1", "eth0"};
  struct Case {
    const char* name;
    const char* file;
    Names_ names;
  } cases[] = {
      {"real capture", "net_dev", all},
      {"no trailing newline keeps the last line", "net_dev_no_newline", all},
      {"cut inside a line leaves that line out", "net_dev_truncated", {"lo", "ifb0", "ifb1"}},
      {"garbled lines are left out", "net_dev_garbled", {"lo", "big0", "eth0"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Names(proc::ParseNetDev(test::ReadFile(kProc + c.file))), c.names) << c.name;

  const auto lines = proc::ParseNetDev(test::ReadFile(kProc + "net_dev"));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3].receivedBytes, 74'288'422u);
  EXPECT_EQ(lines[3].sentBytes, 61'884u);
  const auto garbled = proc::ParseNetDev(test::ReadFile(kProc + "net_dev_garbled"));
  ASSERT_EQ(garbled.size(), 3u);
  // 2^64 - 1 parses in full.
  EXPECT_EQ(garbled[1].receivedBytes, 18'446'744'073'709'551'615u);
  EXPECT_EQ(garbled[1].sentBytes, 4'294'967'296u);
}

// A row needs a name, a colon and at least sixteen counters; any counters past sixteen are
// ignored. A counter that overflows 64 bits, or has a sign, a letter or an embedded NUL, rejects
// the whole line.
TEST(ParseNetDev, OddTexts) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t rows;
  } cases[] = {
      {"empty", "", 0},
      {"headers only", "Inter-|   Receive\n face |bytes\n", 0},
      {"only a colon", ":", 0},
      {"name and colon at the very end", "eth0:", 0},
      {"fifteen counters", "eth0: 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15\n", 0},
      {"sixteen counters and more", "eth0: 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17\n", 1},
      {"a NUL inside a counter", std::string("eth0: 1 2 3 4 5 6 7 8") + '\0' + " 9 10 11 12 13 14 15 16\n", 0},
      {"a counter beyond 64 bits", "eth0: 18446744073709551616 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n", 0},
      {"a signed counter", "eth0: 1 2 3 4 5 6 7 8 -9 10 11 12 13 14 15 16\n", 0},
      {"a counter with a letter", "eth0: 1 2 3 4 5 6 7 8 9x 10 11 12 13 14 15 16\n", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(proc::ParseNetDev(c.text).size(), c.rows) << c.name;
}

TEST(ParseNetDev, TenThousandInterfaces) {
  std::string text = "Inter-|   Receive\n face |bytes\n";
  // Each line puts i in the first counter and 2 * i in the ninth, which ParseNetDev reads as
  // received and sent bytes, so veth9999 has sent 19,998.
  for (int i = 0; i < 10'000; ++i)
    text += "  veth" + std::to_string(i) + ": " + std::to_string(i) + " 1 0 0 0 0 0 0 " + std::to_string(2 * i) +
            " 1 0 0 0 0 0 0\n";
  const auto lines = proc::ParseNetDev(text);
  ASSERT_EQ(lines.size(), 10'000u);
  EXPECT_EQ(lines[9999].name, "veth9999");
  EXPECT_EQ(lines[9999].sentBytes, 19'998u);

  // The whole file comes through the reader too, and a cut one loses its tail only.
  test::TempDir dir;
  const std::string path = dir.Write("dev", text);
  ProcInterfaceSource source(path);
  const auto rows = source.FetchInterfaces();
  ASSERT_TRUE(rows.has_value());
  EXPECT_EQ(rows->size(), 10'000u);
  // Opened with a second argument five bytes short of the text, the read ends inside the last
  // line. ParseNetDev drops that line, which leaves 9,999 rows.
  proc::ProcTextFile cut(path, text.size() - 5);
  const auto cutText = cut.Read();
  ASSERT_TRUE(cutText.has_value());
  EXPECT_EQ(proc::ParseNetDev(*cutText).size(), 9'999u);
}

// The file stays open, and every read gives the whole table as the kernel
// makes it at that moment, not the text of an earlier read or a part of it.
TEST(ProcTextFile, EachReadIsTheWholeTableOfThatMoment) {
  // PR_GET_NAME fills at most 16 bytes, including the terminator; the saved name is restored after
  // the loop.
  char name[16] = {};
  ASSERT_EQ(::prctl(PR_GET_NAME, name), 0);
  proc::ProcTextFile status("/proc/self/status");
  // The same open ProcTextFile is read after each rename. The first line must carry the new name,
  // and VmRSS, further down, must be present, so each read is both fresh and complete.
  for (const char* next : {"kesto-one", "kesto-two", "kesto-three"}) {
    ASSERT_EQ(::prctl(PR_SET_NAME, next), 0);
    const auto text = status.Read();
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->substr(0, text->find('\n')), std::string("Name:\t") + next);
    EXPECT_NE(text->find("\nVmRSS:"), std::string_view::npos) << "the table is cut";
  }
  ::prctl(PR_SET_NAME, name);
}

TEST(ProcInterfaceSource, FromAFileOrNothing) {
  // Rows come out in file order, so eth0 is the fourth.
  ProcInterfaceSource capture(kProc + "net_dev");
  const auto rows = capture.FetchInterfaces();
  ASSERT_TRUE(rows.has_value());
  ASSERT_EQ(rows->size(), 4u);
  EXPECT_EQ((*rows)[3].bDescr, "eth0");
  EXPECT_EQ((*rows)[3].dwInOctets, 74'288'422u);
  EXPECT_EQ((*rows)[3].dwOutOctets, 61'884u);

  ProcInterfaceSource missing(kProc + "no_such_file");
  // A missing file gives no table, not an empty one.
  EXPECT_FALSE(missing.FetchInterfaces().has_value());
}

// The wrapped-counter example through the reader: the same interface captured
// just before and just after its 32-bit counters passed 2^32.
TEST(ProcInterfaceSource, WrappedCountersGiveTheTrueSpeed) {
  test::TempDir dir;
  const std::string path = dir.Write("dev", test::ReadFile(kProc + "net_dev_before_wrap"));
  std::uint32_t tick = 1000;
  TNetworkMonitor monitor(std::make_unique<ProcInterfaceSource>(path), [&tick] { return tick; });
  // Position 3 of the captured table; this first sample only takes the baseline.
  monitor.NetworkDevice = 3;  // eth0
  monitor.SampleNetwork();
  EXPECT_EQ(monitor.NetLastInOctets, 4'294'967'000u);
  dir.Write("dev", test::ReadFile(kProc + "net_dev_after_wrap"));
  tick = 2000;
  monitor.SampleNetwork();
  EXPECT_DOUBLE_EQ(monitor.NetInSpeed, 1.27);   // 1296 bytes in one second
  EXPECT_DOUBLE_EQ(monitor.NetOutSpeed, 2.93);  // 3000 bytes in one second
}

// Looking up an interface's index is a system call; the table keeps the
// indexes while it lists the same interfaces with counters that only grew.
TEST(ProcInterfaceSource, LooksUpIndexesAgainOnlyForAnotherTable) {
  struct Step {
    const char* what;
    std::vector<std::pair<std::string, std::uint64_t>> interfaces;  // name, bytes both ways
    std::vector<std::uint32_t> indexes;
  };
  const std::vector<Step> steps = {
      {"first table", {{"lo", 100}, {"eth0", 1000}}, {1, 2}},
      {"counters grew", {{"lo", 150}, {"eth0", 5000}}, {1, 2}},
      {"nothing moved", {{"lo", 150}, {"eth0", 5000}}, {1, 2}},
      {"eth0 made anew: its counters start over", {{"lo", 160}, {"eth0", 10}}, {3, 4}},
      {"an interface added", {{"lo", 170}, {"eth0", 20}, {"eth1", 0}}, {5, 6, 7}},
      {"an interface gone", {{"lo", 180}, {"eth1", 5}}, {8, 9}},
      {"two swapped places", {{"eth1", 6}, {"lo", 190}}, {10, 11}},
      {"a name not found is asked for each time", {{"eth1", 7}, {"ghost0", 1}, {"lo", 200}}, {12, 0, 14}},
      {"", {{"eth1", 8}, {"ghost0", 2}, {"lo", 210}}, {12, 0, 14}},
  };
  test::TempDir dir;
  std::uint32_t lookups = 0;
  ProcInterfaceSource source(dir.Path() + "/dev", [&lookups](const std::string& name) {
    ++lookups;
    // ghost0 is never found; every other name gets the count of lookups so far.
    return name == "ghost0" ? 0u : lookups;
  });
  for (const Step& step : steps) {
    std::string text = "Inter-|   Receive\n face |bytes\n";
    // The same number is written for received and sent bytes, with one packet each way.
    for (const auto& [name, bytes] : step.interfaces)
      text += name + ": " + std::to_string(bytes) + " 1 0 0 0 0 0 0 " + std::to_string(bytes) + " 1 0 0 0 0 0 0\n";
    dir.Write("dev", text);
    const auto rows = source.FetchInterfaces();
    ASSERT_TRUE(rows.has_value()) << step.what;
    std::vector<std::uint32_t> indexes;
    for (const TMibIfRow& row : *rows) indexes.push_back(row.dwIndex);
    EXPECT_EQ(indexes, step.indexes) << step.what;
  }
}

TEST(ProcInterfaceSource, LiveTables) {
  // Default-constructed, the source reads this machine's /proc.
  ProcInterfaceSource live;
  const auto rows = live.FetchInterfaces();
  ASSERT_TRUE(rows.has_value());
  const TMibIfRow* loopback = nullptr;
  for (const TMibIfRow& row : *rows)
    if (row.bDescr == "lo") loopback = &row;
  ASSERT_NE(loopback, nullptr);
  // lo's index must match the one the kernel gives for that name.
  EXPECT_EQ(loopback->dwIndex, ::if_nametoindex("lo"));
  EXPECT_NE(loopback->dwIndex, 0u);

  const auto addresses = live.FetchAddresses();
  // FetchAddresses returns the addresses sorted by AddressSortKey.
  for (std::size_t i = 1; i < addresses.size(); ++i)
    EXPECT_LE(AddressSortKey(addresses[i - 1].dwAddr), AddressSortKey(addresses[i].dwAddr));
  TNetworkMonitor monitor(std::make_unique<ProcInterfaceSource>());
  EXPECT_EQ(monitor.InterfaceAddress(loopback->dwIndex), "127.  0.  0.  1");
  // An alias such as "lo:1" resolves to its interface's index. An unknown name, a 64-character
  // name (longer than IFNAMSIZ allows) and an empty name give 0.
  EXPECT_EQ(live.InterfaceIndex("lo:1"), loopback->dwIndex);
  EXPECT_EQ(live.InterfaceIndex("no-such-if0"), 0u);
  EXPECT_EQ(live.InterfaceIndex(std::string(64, 'x')), 0u);
  EXPECT_EQ(live.InterfaceIndex(""), 0u);
}

TEST(ParseNetTcp, Captures) {
  struct Case {
    const char* name;
    const char* file;
    std::size_t rows;
  } cases[] = {
      {"real capture", "net_tcp", 10},
      {"cut inside a row leaves that row out", "net_tcp_truncated", 5},
      {"garbled rows are left out", "net_tcp_garbled", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(proc::ParseNetTcp(test::ReadFile(kProc + c.file)).size(), c.rows) << c.name;

  const auto rows = proc::ParseNetTcp(test::ReadFile(kProc + "net_tcp"));
  ASSERT_EQ(rows.size(), 10u);
  // "   4: 0100007F:006E 0100007F:8546 01 ..."
  EXPECT_EQ(rows[4].dwLocalAddr, 0x0100007Fu);  // 127.0.0.1, first octet lowest
  // The port field is hex as well: 006E is 110.
  EXPECT_EQ(rows[4].localPort, 110);
  EXPECT_EQ(rows[4].dwRemoteAddr, 0x0100007Fu);
  EXPECT_EQ(rows[4].remotePort, 0x8546);
  EXPECT_EQ(rows[4].dwState, kTcpEstablished);
  EXPECT_EQ(rows[0].dwState, kTcpListening);
  EXPECT_EQ(rows[0].localPort, 2024);
  EXPECT_EQ(proc::ParseNetTcp("").size(), 0u);
  // An index with nothing after it makes no row.
  EXPECT_EQ(proc::ParseNetTcp("   0:").size(), 0u);
}

// A socket listening on 127.0.0.1 shows up in the live table as listening.
TEST(ProcTcpSource, LiveListeningSocket) {
  // Binding to port 0 lets the kernel choose a free port, which getsockname then reads back.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(fd, 1), 0);
  socklen_t length = sizeof address;
  ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
  const std::uint16_t port = ntohs(address.sin_port);

  ProcTcpSource live;
  // The table is fetched while the socket still listens. The socket is closed before any check, so
  // a failing assertion cannot leave it open.
  const auto rows = live.FetchTcpTable();
  ::close(fd);
  ASSERT_TRUE(rows.has_value());
  bool found = false;
  for (const TMibTcpRow& row : *rows)
    found |= row.localPort == port && row.dwLocalAddr == 0x0100007Fu && row.dwState == kTcpListening;
  EXPECT_TRUE(found) << "port " << port;

  // When both files are missing, there is no table.
  ProcTcpSource missing(kProc + "no_such_file", kProc + "no_such_file");
  EXPECT_FALSE(missing.FetchTcpTable().has_value());
}

}  // namespace
}  // namespace kesto
