// The speeds of interfaces named by sensors, measured by the network monitor
// from the table it fetches anyway, and only while they are wanted.
#include <gtest/gtest.h>

#include "probes/linux/proc_interface_source.h"
#include "probes/network_monitor.h"
#include "support/fake_interfaces.h"
#include "support/temp_dir.h"

namespace kesto {
namespace {

const std::string kProc = KESTO_FIXTURES "/proc/";

TMibIfRow Row(std::string name, std::uint64_t in, std::uint64_t out) { return TMibIfRow{0, std::move(name), in, out}; }

struct SpeedFixture : ::testing::Test {
  std::shared_ptr<test::FakeInterfaceState> table = std::make_shared<test::FakeInterfaceState>();
  std::uint32_t tick = 0;
  int tickReads = 0;
  TNetworkMonitor monitor{std::make_unique<test::FakeInterfaces>(table), [this] {
                            ++tickReads;
                            return tick;
                          }};

  void Sample(std::vector<TMibIfRow> rows, std::uint32_t now) {
    table->interfaces = std::move(rows);
    tick = now;
    monitor.SampleNetwork();
  }
};

TEST_F(SpeedFixture, SpeedsOverSamples) {
  using Speed = std::optional<double>;
  struct Step {
    std::vector<TMibIfRow> rows;
    std::uint32_t now;
    Speed in, out;  // of eth0 after the sample
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"the first sample is the baseline", {{{Row("eth0", 5000, 7000)}, 1000, {}, {}}}},
      {"750 KiB/s in, 1.5 out",
       {{{Row("lo", 0, 0), Row("eth0", 1000, 0)}, 10'000, {}, {}},
        {{Row("lo", 9, 9), Row("eth0", 1'537'000, 3072)}, 12'000, 750, 1.5}}},
      {"32-bit counters that wrapped",
       {{{Row("eth0", 4'294'967'000u, 4'294'966'296u)}, 1000, {}, {}}, {{Row("eth0", 1000, 2000)}, 2000, 1.27, 2.93}}},
      {"the tick count wrapped",
       {{{Row("eth0", 0, 0)}, 4'294'966'296u, {}, {}}, {{Row("eth0", 102'400, 0)}, 1000, 50, 0}}},
      {"a second sample in the same millisecond keeps the speeds",
       {{{Row("eth0", 0, 0)}, 1000, {}, {}},
        {{Row("eth0", 1024, 0)}, 2000, 1, 0},
        {{Row("eth0", 9999, 0)}, 2000, 1, 0},
        {{Row("eth0", 3072, 0)}, 3000, 2, 0}}},
      {"gone: nothing; back: a fresh baseline",
       {{{Row("eth0", 0, 0)}, 1000, {}, {}},
        {{Row("eth0", 1024, 1024)}, 2000, 1, 1},
        {{Row("wlan0", 5, 5)}, 3000, {}, {}},
        {{Row("wlan0", 5, 5), Row("eth0", 50, 50)}, 4000, {}, {}},
        {{Row("wlan0", 5, 5), Row("eth0", 2098, 50)}, 5000, 2, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    monitor.AddInterfaceWant("eth0");
    for (std::size_t at = 0; at < c.steps.size(); ++at) {
      const Step& step = c.steps[at];
      Sample(step.rows, step.now);
      EXPECT_EQ(monitor.InterfaceInSpeed("eth0"), step.in) << "step " << at;
      EXPECT_EQ(monitor.InterfaceOutSpeed("eth0"), step.out) << "step " << at;
    }
    monitor.ReleaseInterfaceWant("eth0");
    EXPECT_EQ(monitor.InterfaceInSpeed("eth0"), std::nullopt);
  }
}

TEST_F(SpeedFixture, SameFiguresAsTheWatchedInterface) {
  monitor.AddInterfaceWant("eth0");
  monitor.WatchName("eth0");
  Sample({Row("eth0", 0, 0)}, 1000);
  Sample({Row("eth0", 7'654'321, 1'234'567)}, 3000);
  EXPECT_EQ(monitor.InterfaceInSpeed("eth0"), monitor.NetInSpeed);
  EXPECT_EQ(monitor.InterfaceOutSpeed("eth0"), monitor.NetOutSpeed);
  EXPECT_GT(monitor.NetInSpeed, 0.0);
}

TEST_F(SpeedFixture, MeasuredOnlyWhileWanted) {
  EXPECT_FALSE(monitor.InterfaceSpeedWanted());
  Sample({Row("eth0", 0, 0), Row("eth1", 0, 0)}, 1000);
  // Two wants of one interface (in and out), one of another.
  monitor.AddInterfaceWant("eth0");
  monitor.AddInterfaceWant("eth0");
  monitor.AddInterfaceWant("eth1");
  EXPECT_TRUE(monitor.InterfaceSpeedWanted());
  // Wanted only now: the earlier sample is no baseline.
  Sample({Row("eth0", 1024, 0), Row("eth1", 2048, 0)}, 2000);
  EXPECT_EQ(monitor.InterfaceInSpeed("eth0"), std::nullopt);
  Sample({Row("eth0", 2048, 0), Row("eth1", 4096, 0)}, 3000);
  EXPECT_EQ(monitor.InterfaceInSpeed("eth0"), 1.0);
  EXPECT_EQ(monitor.InterfaceInSpeed("eth1"), 2.0);
  EXPECT_EQ(monitor.InterfaceInSpeed("lo"), std::nullopt);  // never wanted

  monitor.ReleaseInterfaceWant("eth0");
  EXPECT_EQ(monitor.InterfaceInSpeed("eth0"), 1.0);
  monitor.ReleaseInterfaceWant("eth0");
  EXPECT_EQ(monitor.InterfaceInSpeed("eth0"), std::nullopt);
  monitor.ReleaseInterfaceWant("eth1");
  monitor.ReleaseInterfaceWant("eth1");  // one too many: no harm
  EXPECT_FALSE(monitor.InterfaceSpeedWanted());
  // No further reading of the clock for them: one per sample, as before.
  tickReads = 0;
  Sample({Row("eth0", 0, 0)}, 4000);
  EXPECT_EQ(tickReads, 2);
  monitor.AddInterfaceWant("eth0");
  tickReads = 0;
  Sample({Row("eth0", 0, 0)}, 5000);
  EXPECT_EQ(tickReads, 2);
}

// The kernel's table through the platform reader: captures of an interface
// whose 32-bit counters wrapped, and one with none of the wanted name.
TEST(InterfaceSpeeds, FromNetDevCaptures) {
  test::TempDir dir;
  const std::string path = dir.Write("dev", test::ReadFile(kProc + "net_dev_before_wrap"));
  std::uint32_t tick = 1000;
  TNetworkMonitor monitor(std::make_unique<ProcInterfaceSource>(path, [](const std::string&) { return 0u; }),
                          [&tick] { return tick; });
  for (const char* name : {"eth0", "lo", "wlan0"}) monitor.AddInterfaceWant(name);
  monitor.SampleNetwork();
  dir.Write("dev", test::ReadFile(kProc + "net_dev_after_wrap"));
  tick = 2000;
  monitor.SampleNetwork();
  EXPECT_DOUBLE_EQ(monitor.InterfaceInSpeed("eth0").value_or(-1), 1.27);  // 1296 bytes in one second
  EXPECT_DOUBLE_EQ(monitor.InterfaceOutSpeed("eth0").value_or(-1), 2.93);
  EXPECT_EQ(monitor.InterfaceInSpeed("lo"), 0.0);
  EXPECT_EQ(monitor.InterfaceInSpeed("wlan0"), std::nullopt);

  dir.Write("dev", test::ReadFile(kProc + "net_dev"));
  tick = 3000;
  monitor.SampleNetwork();
  // The counters of the other capture are far ahead: 74 MB in a second.
  EXPECT_DOUBLE_EQ(monitor.InterfaceInSpeed("eth0").value_or(-1), 72546.31);
}

}  // namespace
}  // namespace kesto
