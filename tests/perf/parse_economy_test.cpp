// The interface counters are read in one pass per line; a counter that is not
// a whole decimal number still drops its line, as a cut-off file would.
#include <gtest/gtest.h>

#include <string>

#include "probes/linux/proc_net_parsers.h"

namespace kesto {
namespace {

// Builds one interface row as /proc/net/dev lays it out: the name, a colon, the counters and a
// line end.
std::string Line(const std::string& name, const std::string& counters) { return name + ": " + counters + "\n"; }

// Two header lines come before the rows, so the parser must skip them and make no row from them.
constexpr const char* kHeader =
    "Inter-|   Receive                                                |  Transmit\n"
    " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets errs drop fifo colls "
    "carrier compressed\n";

// Each case puts a good "lo" row before "eth0". A rejected eth0 then leaves exactly one row, and
// lo shows that parsing went on around it.
TEST(NetDevCounters, EveryCounterMustBeAWholeNumber) {
  struct Case {
    const char* name;
    std::string counters;
    bool kept;
  } const cases[] = {
      {"sixteen counters", "100 2 0 0 0 0 0 0 200 3 0 0 0 0 0 0", true},
      {"wide padding",
       "   100      2    0    0    0     0          0         0      200      3    0    0    0     0"
       "       0          0",
       true},
      {"tabs between", "100\t2\t0\t0\t0\t0\t0\t0\t200\t3\t0\t0\t0\t0\t0\t0", true},
      {"largest counter", "18446744073709551615 2 0 0 0 0 0 0 200 3 0 0 0 0 0 0", true},
      {"fifteen counters: cut off", "100 2 0 0 0 0 0 0 200 3 0 0 0 0 0", false},
      {"a letter inside", "100 2 0 0 0 0 0 0 2x0 3 0 0 0 0 0 0", false},
      {"a minus sign", "100 2 0 0 0 0 0 0 -200 3 0 0 0 0 0 0", false},
      {"a plus sign", "+100 2 0 0 0 0 0 0 200 3 0 0 0 0 0 0", false},
      {"beyond 64 bits", "18446744073709551616 2 0 0 0 0 0 0 200 3 0 0 0 0 0 0", false},
      {"last counter cut", "100 2 0 0 0 0 0 0 200 3 0 0 0 0 0 0x", false},
  };
  for (const Case& c : cases) {
    // kHeader is a const char*, and Line returns std::string, so this addition builds a string.
    const std::string text = kHeader + Line("  lo", "5 1 0 0 0 0 0 0 6 1 0 0 0 0 0 0") + Line("eth0", c.counters);
    const auto lines = proc::ParseNetDev(text);
    ASSERT_EQ(lines.size(), c.kept ? 2u : 1u) << c.name;
    EXPECT_EQ(lines[0].name, "lo") << c.name;
    if (!c.kept) continue;
    EXPECT_EQ(lines[1].name, "eth0") << c.name;
    // sentBytes is the ninth counter, 200 in every kept case. This checks that padding or tabs did
    // not shift the fields. The case of 18446744073709551615 (2^64−1) is kept, and one more is
    // dropped.
    EXPECT_EQ(lines[1].sentBytes, 200u) << c.name;
  }
}

TEST(NetDevCounters, TheLastLineMayLackItsLineEnd) {
  // std::string is needed here because two literals cannot be added. The text ends without a
  // newline after the last counter.
  const std::string text = std::string(kHeader) + "eth0: 7 2 0 0 0 0 0 0 9 3 0 0 0 0 0 0";
  const auto lines = proc::ParseNetDev(text);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].receivedBytes, 7u);
  // receivedBytes is the first counter (7) and sentBytes the ninth (9).
  EXPECT_EQ(lines[0].sentBytes, 9u);
}

}  // namespace
}  // namespace kesto
