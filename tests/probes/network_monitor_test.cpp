/*
 * Drives TNetworkMonitor through a fake interface source and a scripted clock. FakeInterfaces is
 * state shared between the test and FakeInterfaceSource, and the test edits it between samples.
 * The fixture's clock hands out ticks from a deque and throws once it runs dry, so a sample must
 * read the clock exactly as often as scripted. The tests cover speeds and peaks over sample
 * sequences, following a watched interface by name, samples whose fetch or clock throws, keeping
 * the table when a fetch fails, and picking an interface's address.
 */
#include "probes/network_monitor.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>

namespace kesto {
namespace {

struct FakeInterfaces {
  // An empty table by default; nullopt makes FetchInterfaces report a failed fetch.
  std::optional<std::vector<TMibIfRow>> rows = std::vector<TMibIfRow>{};
  std::vector<TMibIpAddrRow> addresses;
  std::string defaultRoute;
  bool fail = false;  // throw from the fetch
  int fetches = 0;
};

class FakeInterfaceSource final : public InterfaceSource {
 public:
  explicit FakeInterfaceSource(std::shared_ptr<FakeInterfaces> state) : state_(std::move(state)) {}
  std::optional<std::vector<TMibIfRow>> FetchInterfaces() override {
    ++state_->fetches;
    if (state_->fail) throw std::runtime_error("table gone");
    return state_->rows;
  }
  std::vector<TMibIpAddrRow> FetchAddresses() override { return state_->addresses; }
  std::string DefaultRouteInterface() override { return state_->defaultRoute; }

 private:
  std::shared_ptr<FakeInterfaces> state_;
};

// Defaults to eth0 at index 2, with the in and out byte counters as given.
TMibIfRow Row(std::uint64_t in, std::uint64_t out, std::string name = "eth0", std::uint32_t index = 2) {
  return TMibIfRow{index, std::move(name), in, out};
}

struct MonitorFixture : ::testing::Test {
  std::shared_ptr<FakeInterfaces> source = std::make_shared<FakeInterfaces>();
  std::deque<std::uint32_t> ticks;
  TNetworkMonitor monitor{std::make_unique<FakeInterfaceSource>(source), [this] {
                            if (ticks.empty()) throw std::logic_error("tick read more often than scripted");
                            const std::uint32_t tick = ticks.front();
                            ticks.pop_front();
                            return tick;
                          }};

  // One sample seeing `rows`: the tick reads `now` during the computation
  // and `end` after it (so NetLastTick == end shows the second reading).
  void Sample(std::vector<TMibIfRow> rows, std::uint32_t now, std::uint32_t end) {
    source->rows = std::move(rows);
    // Exactly two ticks are scripted, so a third read of the clock would throw.
    ticks = {now, end};
    monitor.SampleNetwork();
  }
};

// Worked cases: 1,537,000 - 1000 bytes over 2000 ticks is 750 KiB/s, and the last tick of 12,001
// is the second clock read. Out, 1000 bytes over 2000 ticks is 97.66 / 2 hundredths, which rounds
// to 0.49, and a third step at the same tick 7000 changes nothing. Peaks start at 1 and only rise.
// A device of -1, or one past the table, zeroes both speeds and makes the next sample a first
// sample.
TEST_F(MonitorFixture, SampleSequences) {
  struct Step {
    std::uint64_t in, out;
    std::uint32_t now, end;
    std::int32_t device = 0;
  };
  struct Expect {
    double inSpeed, outSpeed, inPeak, outPeak;
    std::uint64_t lastIn, lastOut;
    std::uint32_t lastTick;
    bool firstSample = false;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    Expect expect;
  } cases[] = {
      {"first sample only takes the baseline", {{5000, 7000, 123'456, 123'460}}, {0, 0, 1, 1, 5000, 7000, 123'460}},
      {"750 KiB/s",
       {{1000, 0, 10'000, 10'000}, {1'537'000, 0, 12'000, 12'001}},
       {750, 0, 750, 1, 1'537'000, 0, 12'001}},
      {"32-bit counters wrapped",
       {{4'294'967'000u, 4'294'966'296u, 1000, 1000}, {1000, 2000, 2000, 2000}},
       {1.27, 2.93, 1.27, 2.93, 1000, 2000, 2000}},
      {"64-bit counter reset counts from zero",
       {{10'000'000'000ull, 0, 1000, 1000}, {4096, 0, 2000, 2000}},
       {4, 0, 4, 1, 4096, 0, 2000}},
      {"same millisecond changes nothing",
       {{1000, 1000, 5000, 5000}, {1'537'000, 2000, 7000, 7000}, {9'999'999, 9'999'999, 7000, 7001}},
       {750, 0.49, 750, 1, 1'537'000, 2000, 7000}},
      {"peaks are never lowered",
       {{0, 0, 1, 1}, {1'536'000, 3'072'000, 2001, 2001}, {1'536'000, 3'072'000, 4001, 4001}},
       {0, 0, 750, 1500, 1'536'000, 3'072'000, 4001}},
      {"slow traffic leaves the peaks at 1", {{0, 0, 0, 0}, {1024, 512, 1000, 1000}}, {1, 0.5, 1, 1, 1024, 512, 1000}},
      {"no device chosen gives 0",
       {{0, 0, 0, 0}, {1'536'000, 0, 2000, 2000}, {3'072'000, 0, 4000, 4000, -1}},
       {0, 0, 750, 1, 1'536'000, 0, 4000, true}},
      {"device past the table gives 0",
       {{0, 0, 0, 0}, {1'536'000, 0, 2000, 2000}, {3'072'000, 0, 4000, 4000, 1}},
       {0, 0, 750, 1, 1'536'000, 0, 4000, true}},
      {"a device that comes back takes a new baseline",
       {{0, 0, 0, 0}, {9'000'000, 0, 1000, 1000, 3}, {9'000'000, 0, 2000, 2000}},
       {0, 0, 1, 1, 9'000'000, 0, 2000}},
  };
  for (const Case& c : cases) {
    // The fixture's monitor is shared across cases, so every field a case can touch is first reset
    // to its starting value.
    TNetworkMonitor& m = monitor;
    m.NetworkDevice = 0;
    m.NetInSpeed = m.NetOutSpeed = 0;
    m.NetInPeak = m.NetOutPeak = 1.0;
    m.NetLastTick = 0;
    m.NetFirstSample = true;
    for (const Step& step : c.steps) {
      // Set before each sample, so each step's device decides which row that sample reads.
      m.NetworkDevice = step.device;
      Sample({Row(step.in, step.out)}, step.now, step.end);
    }
    EXPECT_DOUBLE_EQ(m.NetInSpeed, c.expect.inSpeed) << c.name;
    EXPECT_DOUBLE_EQ(m.NetOutSpeed, c.expect.outSpeed) << c.name;
    EXPECT_DOUBLE_EQ(m.NetInPeak, c.expect.inPeak) << c.name;
    EXPECT_DOUBLE_EQ(m.NetOutPeak, c.expect.outPeak) << c.name;
    EXPECT_EQ(m.NetLastInOctets, c.expect.lastIn) << c.name;
    EXPECT_EQ(m.NetLastOutOctets, c.expect.lastOut) << c.name;
    EXPECT_EQ(m.NetLastTick, c.expect.lastTick) << c.name;
    EXPECT_EQ(m.NetFirstSample, c.expect.firstSample) << c.name;
  }
}

// Switching NetworkDevice keeps the last counters, which came from eth0. eth1's 1,537,000 minus
// eth0's 1000 over 2000 ticks gives 750.
TEST_F(MonitorFixture, AChangedDeviceComparesTheOldInterfacesCounters) {
  monitor.NetworkDevice = 0;
  Sample({Row(1000, 0, "eth0"), Row(1'537'000, 0, "eth1")}, 0, 0);
  monitor.NetworkDevice = 1;
  Sample({Row(1000, 0, "eth0"), Row(1'537'000, 0, "eth1")}, 2000, 2000);
  EXPECT_DOUBLE_EQ(monitor.NetInSpeed, 750);
}

TEST_F(MonitorFixture, TheWatchedNameIsFollowedAcrossTableChanges) {
  monitor.WatchName("eth0");
  // There is nothing to resolve the name against until a table has been fetched.
  EXPECT_EQ(monitor.NetworkDevice, -1) << "no table fetched yet";
  Sample({Row(0, 0, "lo"), Row(1000, 0, "eth0")}, 0, 0);
  EXPECT_EQ(monitor.NetworkDevice, 1);
  // A VPN comes up in front of it: still eth0's counters.
  Sample({Row(0, 0, "lo"), Row(9'000'000, 0, "tun0"), Row(1'537'000, 0, "eth0")}, 2000, 2000);
  // tun0 moved eth0 to position 2, and the speed still compares eth0's 1,537,000 with its earlier
  // 1000, giving 750.
  EXPECT_EQ(monitor.NetworkDevice, 2);
  EXPECT_DOUBLE_EQ(monitor.NetInSpeed, 750);
  // Gone: nothing to show.
  Sample({Row(0, 0, "lo")}, 4000, 4000);
  EXPECT_EQ(monitor.NetworkDevice, -1);
  EXPECT_DOUBLE_EQ(monitor.NetInSpeed, 0);
  // Back, its counters started afresh: a new baseline, not a burst.
  Sample({Row(0, 0, "lo"), Row(500, 0, "eth0")}, 6000, 6000);
  EXPECT_EQ(monitor.NetworkDevice, 1);
  // After its absence, eth0's 500 is a fresh baseline; 1,536,500 - 500 over the next 2000 ticks
  // then gives 750.
  EXPECT_DOUBLE_EQ(monitor.NetInSpeed, 0);
  Sample({Row(0, 0, "lo"), Row(1'536'500, 0, "eth0")}, 8000, 8000);
  EXPECT_DOUBLE_EQ(monitor.NetInSpeed, 750);

  // Chosen by position, followed by the name the row had.
  monitor.WatchPosition(0);
  // The name comes from row 0 of the last table fetched, which here is lo.
  EXPECT_EQ(monitor.NetworkDeviceName, "lo");
  monitor.WatchPosition(7);
  EXPECT_EQ(monitor.NetworkDevice, 7);
  EXPECT_EQ(monitor.NetworkDeviceName, "") << "no row there: the position alone";
}

TEST_F(MonitorFixture, SamplingNeverThrows) {
  monitor.NetworkDevice = 0;
  Sample({Row(0, 0)}, 0, 0);
  Sample({Row(1'536'000, 0)}, 2000, 2000);
  // A throwing fetch leaves the speed and NetLastTick as the last good sample set them, even
  // though two more ticks were offered.
  source->fail = true;
  ticks = {9000, 9000};
  EXPECT_NO_THROW(monitor.SampleNetwork());
  EXPECT_DOUBLE_EQ(monitor.NetInSpeed, 750);
  EXPECT_EQ(monitor.NetLastTick, 2000u);
  // A failing clock is just as harmless.
  source->fail = false;
  // With no ticks scripted, the clock itself throws, and that is caught too.
  ticks.clear();
  EXPECT_NO_THROW(monitor.SampleNetwork());
  EXPECT_DOUBLE_EQ(monitor.NetInSpeed, 750);
}

TEST_F(MonitorFixture, TableKeptWhenAFetchFailsOrIsEmpty) {
  source->rows = std::vector<TMibIfRow>{Row(1, 2, "lo", 1), Row(3, 4, " eth0 ", 2)};
  monitor.RefreshInterfaceTable();
  ASSERT_EQ(monitor.InterfaceTable().size(), 2u);
  // DeviceList gives the names with the blanks around " eth0 " trimmed.
  EXPECT_EQ(monitor.DeviceList(), (std::vector<std::string>{"lo", "eth0"}));

  // Neither a failed fetch nor an empty table replaces the last good table; a non-empty table
  // does.
  source->rows = std::nullopt;
  monitor.RefreshInterfaceTable();
  EXPECT_EQ(monitor.InterfaceTable().size(), 2u);
  source->rows = std::vector<TMibIfRow>{};
  monitor.RefreshInterfaceTable();
  EXPECT_EQ(monitor.InterfaceTable().size(), 2u);

  source->rows = std::vector<TMibIfRow>{Row(5, 6, "wlan0", 3)};
  monitor.RefreshInterfaceTable();
  ASSERT_EQ(monitor.InterfaceTable().size(), 1u);
  EXPECT_EQ(monitor.InterfaceTable()[0].bDescr, "wlan0");
}

TEST_F(MonitorFixture, InterfaceAddressTakesTheLowestAddressOfTheIndex) {
  auto addr = [](unsigned a, unsigned b, unsigned c, unsigned d) { return a | b << 8 | c << 16 | d << 24; };
  source->addresses = {
      {addr(192, 168, 1, 10), 2}, {addr(127, 0, 0, 1), 1}, {addr(10, 0, 0, 5), 2}, {addr(9, 1, 1, 1), 3}};
  EXPECT_EQ(monitor.InterfaceAddress(2), " 10.  0.  0.  5");
  EXPECT_EQ(monitor.InterfaceAddress(1), "127.  0.  0.  1");
  EXPECT_EQ(monitor.InterfaceAddress(3), "  9.  1.  1.  1");
  EXPECT_EQ(monitor.InterfaceAddress(7), "!not_found!");
  EXPECT_EQ(TNetworkMonitor(nullptr).InterfaceAddress(1), "!not_found!");
}

}  // namespace
}  // namespace kesto
