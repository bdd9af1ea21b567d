/*
 * Drives TSystemProbe against a FakeMachine whose shared FakeMachineState queues CPU samples and
 * holds memory figures. The tests check the refresh timer's settings, the values one refresh
 * reports, the timing used by smart refresh and how failed refreshes surface. Each test fills the
 * state, then calls Make, which builds the probe over the fake and counts completed refreshes
 * through OnRefreshed. Tick and OnTimerError are replaced per test where timing or timer errors
 * matter, and the last test runs the Qt event loop so the probe's own timer fires.
 */
#include "probes/system_probe.h"

#include <gtest/gtest.h>
#include <QCoreApplication>

#include "support/fake_machine.h"

namespace kesto {
namespace {

using test::FakeMachine;
using test::FakeMachineState;

struct ProbeFixture : ::testing::Test {
  std::shared_ptr<FakeMachineState> machine = std::make_shared<FakeMachineState>();
  std::unique_ptr<TSystemProbe> probe;
  int refreshed = 0;

  void Make() {
    probe = std::make_unique<TSystemProbe>(std::make_unique<FakeMachine>(machine));
    probe->ProcessMessages = nullptr;
    // refreshed counts each completed refresh, so a failed refresh leaves it unchanged.
    probe->OnRefreshed = [this](TSystemProbe&) { ++refreshed; };
  }
};

TEST_F(ProbeFixture, ConstructionDefaults) {
  Make();
  // Defaults: a 5000 ms interval with the timer running, and -1 for values not yet measured.
  EXPECT_EQ(probe->RefreshInterval(), 5000);
  EXPECT_EQ(probe->TimerInterval(), 5000);
  EXPECT_TRUE(probe->AutoRefresh());
  EXPECT_TRUE(probe->TimerActive());
  EXPECT_EQ(probe->RefreshTime(), -1);
  EXPECT_EQ(probe->Kernel().CPUUsage, -1);
  EXPECT_EQ(refreshed, 0);
}

TEST_F(ProbeFixture, TimerFollowsTheSetters) {
  Make();
  probe->SetRefreshInterval(250);
  EXPECT_EQ(probe->TimerInterval(), 250);
  probe->SetAutoRefresh(false);
  EXPECT_FALSE(probe->TimerActive());
  probe->SetAutoRefresh(true);
  EXPECT_TRUE(probe->TimerActive());
  // An interval of 0 is a valid setting but must not make the timer spin.
  probe->SetRefreshInterval(0);
  EXPECT_EQ(probe->RefreshInterval(), 0);
  EXPECT_GE(probe->TimerInterval(), 10);
}

TEST_F(ProbeFixture, LoadedRefreshesOnlyWhenTheTimerRuns) {
  Make();
  // Loaded refreshes at once only while auto refresh is on; with it off the count stays at 1.
  probe->Loaded();
  EXPECT_EQ(refreshed, 1);
  probe->SetAutoRefresh(false);
  probe->Loaded();
  EXPECT_EQ(refreshed, 1);
}

TEST_F(ProbeFixture, ValuesAfterARefresh) {
  machine->memory = test::MemoryMB(8192, 2048);
  machine->memory->pageFileTotal = 958902272;
  machine->memory->pageFileFree = 575410176;
  machine->memory->memoryLoad = 75;
  machine->cpu = {CpuTimes{0, 0}, CpuTimes{16'000'000, 10'000'000}};
  machine->processors = 2;
  Make();
  probe->Refresh();
  EXPECT_EQ(probe->Status(), "Ready");
  EXPECT_EQ(refreshed, 1);
  // No resource meters, threads or VMs on this platform; dial-up untouched.
  EXPECT_EQ(probe->Resources().SystemResources, 101);
  EXPECT_EQ(probe->Resources().GDIResources, 101);
  EXPECT_EQ(probe->Resources().UserResources, 101);
  EXPECT_EQ(probe->Kernel().Threads, -1);
  EXPECT_EQ(probe->Kernel().VMs, -1);
  EXPECT_EQ(probe->DialUp().BytesRecvd, 0);
  // 64-bit byte counts, and the swap example: 60.007 % free gives 40.
  EXPECT_EQ(probe->Memory().PhysicalTotal, std::int64_t{8192} << 20);
  EXPECT_EQ(probe->Memory().PhysicalFree, std::int64_t{2048} << 20);
  EXPECT_EQ(probe->Memory().MemoryLoad, 75);
  // SwapFileSize is total minus free: 958902272 − 575410176 = 383492096 bytes.
  EXPECT_EQ(probe->Memory().SwapFileSize, 383492096);
  EXPECT_EQ(probe->Memory().SwapUsage, 40);
  EXPECT_EQ(probe->Kernel().CPUUsage, 20);
}

TEST_F(ProbeFixture, FirstRefreshSamplesTwiceAndWaitsForTimeToPass) {
  // Baseline, then the same counters once more (no time passed), then a step.
  machine->cpu = {CpuTimes{100, 200}, CpuTimes{100, 200}, CpuTimes{150, 300}};
  Make();
  probe->Refresh();
  // The second sample equals the baseline, so the probe reads a third time and takes usage from
  // that step.
  EXPECT_EQ(machine->cpuReads, 3);
  EXPECT_EQ(probe->Kernel().CPUUsage, 50);
  // Later refreshes measure from the previous one.
  machine->cpu = {CpuTimes{250, 400}};
  // The one new sample is measured against the previous refresh's last, so only one read is added.
  probe->Refresh();
  EXPECT_EQ(machine->cpuReads, 4);
  EXPECT_EQ(probe->Kernel().CPUUsage, 0);
}

TEST_F(ProbeFixture, CountersThatNeverMoveDoNotHangOrReport) {
  // With counters that never change, the refresh still ends in Ready and usage stays at -1.
  machine->cpu = {CpuTimes{5, 5}};
  Make();
  probe->Refresh();
  EXPECT_EQ(probe->Kernel().CPUUsage, -1);
  EXPECT_EQ(probe->Status(), "Ready");
}

TEST_F(ProbeFixture, FailingRefreshLeavesStatusAndRaisesNothing) {
  machine->cpu = {std::nullopt};
  Make();
  // Refresh throws EProbeError with "Error", the status stays at "Refreshing..." and OnRefreshed
  // is not called.
  try {
    probe->Refresh();
    FAIL() << "no error";
  } catch (const EProbeError& error) {
    EXPECT_STREQ(error.what(), "Error");
  }
  EXPECT_EQ(probe->Status(), "Refreshing...");
  EXPECT_EQ(refreshed, 0);
  // Given good samples, the next refresh succeeds and counts as the first completed one.
  machine->cpu = {CpuTimes{1, 2}, CpuTimes{2, 4}};
  probe->Refresh();
  EXPECT_EQ(probe->Status(), "Ready");
  EXPECT_EQ(refreshed, 1);
}

TEST_F(ProbeFixture, SmartRefreshUsesTheFirstRefreshOnly) {
  machine->cpu = {CpuTimes{0, 0}, CpuTimes{1, 2}};
  Make();
  std::uint32_t now = 1000;
  // Each Tick call returns the current time and advances it by 30 ms, so one refresh measures 30
  // ms.
  probe->Tick = [&now] {
    const std::uint32_t t = now;
    now += 30;  // every refresh takes 30 ms
    return t;
  };
  probe->SetSmartRefresh(true);
  probe->Refresh();
  EXPECT_EQ(probe->RefreshTime(), 30);
  // The interval becomes 150, five times the 30 ms measured; the second refresh, 1000 ms later,
  // changes neither figure.
  EXPECT_EQ(probe->RefreshInterval(), 150);
  now += 1000;
  probe->Refresh();
  EXPECT_EQ(probe->RefreshTime(), 30);
  EXPECT_EQ(probe->RefreshInterval(), 150);
}

TEST_F(ProbeFixture, RefreshTimeZeroNeverMeasures) {
  Make();
  // With RefreshTime set to 0, smart refresh measures nothing and the interval stays at its 5000
  // default.
  probe->SetRefreshTime(0);
  probe->SetSmartRefresh(true);
  probe->Tick = [] {
    // The static local keeps counting across calls.
    static std::uint32_t t = 0;
    return t += 30;
  };
  probe->Refresh();
  EXPECT_EQ(probe->RefreshTime(), 0);
  EXPECT_EQ(probe->RefreshInterval(), 5000);
}

TEST_F(ProbeFixture, MissingMemoryFiguresKeepTheLastOnes) {
  machine->memory = test::MemoryMB(1024, 512);
  Make();
  probe->Refresh();
  // Memory figures are unavailable on the second refresh, and the first ones stay.
  machine->memory.reset();
  probe->Refresh();
  EXPECT_EQ(probe->Memory().PhysicalFree, std::int64_t{512} << 20);
}

TEST_F(ProbeFixture, TimerErrorsGoToTheHandlerAndTheTimerGoesOn) {
  machine->cpu = {std::nullopt};
  Make();
  // 10 ms lets several timer refreshes fail within the 200 ms the event loop runs.
  probe->SetRefreshInterval(10);
  std::string reported;
  probe->OnTimerError = [&](const std::exception& error) { reported = error.what(); };
  // The failures of timer refreshes go to OnTimerError instead of out of exec, and the timer keeps
  // running after them.
  QTimer::singleShot(200, [] { QCoreApplication::exit(); });
  QCoreApplication::exec();
  EXPECT_EQ(reported, "Error");
  EXPECT_TRUE(probe->TimerActive());
}

}  // namespace
}  // namespace kesto
