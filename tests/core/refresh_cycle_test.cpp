/*
 * Drives the main form through the fixture: each test writes settings, calls Start, changes the
 * fake machine's free memory or CPU usage, calls Cycle, and then counts defrags and checks the
 * guard timer. The AutomaticDefrag cases cover the free-memory threshold, the CPU veto, the
 * one-minute guard that blocks further runs until it fires once, the periodic timer and the
 * disabled menu entry. The RefreshCycle cases check that a hidden window still feeds the tray and
 * the optimiser, and that the probe timer is stopped during a cycle and restarted even when a step
 * throws. They also check that a failure that keeps repeating is reported once until a refresh
 * works.
 */
#include <QTest>

#include "main_form_fixture.h"

namespace kesto {
namespace {

using AutomaticDefrag = test::MainFormFixture;

// Bytes per megabyte; the AutoMem settings are in megabytes and are compared against the fake
// machine's free bytes.
constexpr std::uint64_t kMB = 1048576;

TEST_F(AutomaticDefrag, FreeMemoryThreshold) {
  // The three cases show that the threshold works on whole megabytes rounded down: 11*kMB-1 bytes
  // counts as 10 MB and runs, while 11*kMB is above AutoMem=10 and does not.
  struct Case {
    const char* name;
    std::uint64_t freeBytes;
    int defrags;
  } cases[] = {
      {"10 MB exactly runs", 10 * kMB, 1},
      {"just under 11 MB is still 10 MB and runs", 11 * kMB - 1, 1},
      {"11 MB does not run", 11 * kMB, 0},
  };
  for (const Case& c : cases) {
    // Free memory is high at Start, so nothing runs during start-up; it drops only afterwards, so
    // only Cycle can trigger a run.
    machine->memory->physicalFree = 2048 * kMB;
    Settings("ChkAutoMem=1\nAutoMem=10\n");
    Start();
    machine->memory->physicalFree = c.freeBytes;
    Cycle();
    EXPECT_EQ(defrags, c.defrags) << c.name;
    // A guard timer exists exactly when a defrag ran in that cycle.
    EXPECT_EQ(form->DefragGuardTimer() != nullptr, c.defrags == 1) << c.name;
    Stop();
  }
}

TEST_F(AutomaticDefrag, BusyProcessorSuppressesIt) {
  struct Case {
    int cpu;
    int defrags;
  } cases[] = {{80, 0}, {79, 1}, {100, 0}, {0, 1}};
  for (const Case& c : cases) {
    machine->memory->physicalFree = 2048 * kMB;
    Settings("ChkAutoMem=1\nAutoMem=10\nChkAutoCPU=1\nAutoCPU=80\n");
    SetCpuUsage(c.cpu);
    Start();
    machine->memory->physicalFree = 5 * kMB;
    Cycle();
    // Confirms that the probe reported the usage that was set, so the veto is judged on that
    // figure.
    EXPECT_EQ(form->SystemProbe().Kernel().CPUUsage, c.cpu);
    EXPECT_EQ(defrags, c.defrags) << "CPU " << c.cpu;
    Stop();
  }
}

TEST_F(AutomaticDefrag, GuardWaitsAMinuteThenRunsOnceMore) {
  Settings("ChkAutoMem=1\nAutoMem=10\n");
  Start();
  machine->memory->physicalFree = 5 * kMB;
  Cycle();
  ASSERT_EQ(defrags, 1);
  ASSERT_NE(form->DefragGuardTimer(), nullptr);
  // The guard lasts one minute, 60000 ms.
  EXPECT_EQ(form->DefragGuardTimer()->interval(), 60000);
  EXPECT_TRUE(form->DefragGuardTimer()->isActive());
  // Guarded: neither the cycle nor the periodic timer starts another one.
  Cycle();
  Cycle();
  form->PeriodicDefragTimerTimer();
  EXPECT_EQ(defrags, 1);
  // After the minute, exactly one more, and the trigger is armed again.
  form->DefragGuardTimerTimer();
  EXPECT_EQ(defrags, 2);
  // The guard clears itself when it fires, which is why the next Cycle can start a third run.
  EXPECT_EQ(form->DefragGuardTimer(), nullptr);
  Cycle();
  EXPECT_EQ(defrags, 3);
}

TEST_F(AutomaticDefrag, GuardSkipsItsRunWhileTheProcessorIsBusy) {
  Settings("ChkAutoMem=1\nAutoMem=10\nChkAutoCPU=1\nAutoCPU=50\n");
  SetCpuUsage(10);
  Start();
  machine->memory->physicalFree = 5 * kMB;
  Cycle();
  ASSERT_EQ(defrags, 1);
  // At 90 the usage is above AutoCPU=50, so the guard's extra run is expected to be skipped, yet
  // the guard is still cleared.
  SetCpuUsage(90);
  Cycle();
  form->DefragGuardTimerTimer();
  EXPECT_EQ(defrags, 1);
  EXPECT_EQ(form->DefragGuardTimer(), nullptr);
}

TEST_F(AutomaticDefrag, PeriodicTimerStartsOneAndTheGuard) {
  Settings("ChkAutoTime=1\nAutoTime=30\n");
  Start();
  form->PeriodicDefragTimerTimer();
  EXPECT_EQ(defrags, 1);
  EXPECT_NE(form->DefragGuardTimer(), nullptr);
  // The periodic run armed the guard, so a second tick within the minute starts nothing.
  form->PeriodicDefragTimerTimer();
  EXPECT_EQ(defrags, 1);
}

TEST_F(AutomaticDefrag, DisabledEntryBlocksIt) {
  Settings("ChkAutoMem=1\nAutoMem=10\n");
  Start();
  // With the NSetValue menu entry disabled, low memory alone must not start the optimiser.
  form->Menu().NSetValue->setEnabled(false);
  machine->memory->physicalFree = 5 * kMB;
  Cycle();
  EXPECT_EQ(defrags, 0);
}

TEST_F(AutomaticDefrag, GuardTimerReallyFires) {
  Settings("ChkAutoMem=1\nAutoMem=10\n");
  Start();
  machine->memory->physicalFree = 5 * kMB;
  Cycle();
  ASSERT_NE(form->DefragGuardTimer(), nullptr);
  // Shortening the interval to 5 ms lets the real timer fire; QTRY spins the event loop for up to
  // 2 s until the guard pointer is null.
  form->DefragGuardTimer()->setInterval(5);
  QTRY_COMPARE_WITH_TIMEOUT(form->DefragGuardTimer(), nullptr, 2000);
  EXPECT_EQ(defrags, 2);
}

using RefreshCycle = test::MainFormFixture;

TEST_F(RefreshCycle, HiddenWindowSkipsTheWidgetsButNotTheTrayOrTheOptimiser) {
  dir.Write("skin/cpu/cpu.xml", R"(<meter data="cpu" left="0" top="0"/>)");
  WriteDigitGlyphs("skin/cpu/");
  Settings("Skin=skin/cpu/cpu.xml\nTrayInfo=4\nChkAutoMem=1\nAutoMem=10\n");
  Start();
  ASSERT_EQ(form->Widgets.Meters.size(), 1u);
  const TMeterImage& meter = *form->Widgets.Meters[0];
  // Memory stays low in both halves, so the optimiser is due each time.
  machine->memory->physicalFree = 5 * kMB;

  SetCpuUsage(50);
  // Clearing the fake desktop makes Count("tray picture") count only this cycle's tray updates.
  desktop->clear();
  form->show();
  int before = defrags;
  Cycle();
  EXPECT_EQ(meter.ShownText, "50");
  EXPECT_EQ(Count("tray picture"), 1);
  EXPECT_EQ(defrags, before + 1) << "low memory: the optimiser runs";

  form->hide();
  // Fires the guard that the first cycle armed, so the second cycle is not blocked by it.
  form->DefragGuardTimerTimer();
  SetCpuUsage(30);
  desktop->clear();
  before = defrags;
  Cycle();
  EXPECT_EQ(meter.ShownText, "50") << "a hidden window's widgets are left alone";
  EXPECT_EQ(Count("tray picture"), 1) << "the tray shows the new figure";
  EXPECT_EQ(defrags, before + 1);
}

TEST_F(RefreshCycle, ProbeTimerRunsAgainAfterEveryCycle) {
  Start();
  form->SystemProbe().SetAutoRefresh(true);
  bool timerStoppedDuringCycle = false;
  // The replacement optimiser records whether the probe timer was stopped while the step ran.
  form->RunDefrag = [&](std::int64_t) { timerStoppedDuringCycle = !form->SystemProbe().TimerActive(); };
  form->State.ChkAutoMem = true;
  // A threshold of 1<<30 MB is above any free memory, so the defrag step always runs.
  form->State.AutoMem = 1 << 30;
  Cycle();
  EXPECT_TRUE(timerStoppedDuringCycle);
  EXPECT_TRUE(form->SystemProbe().TimerActive());
}

TEST_F(RefreshCycle, FailingStepStillRestartsTheProbeTimer) {
  Start();
  form->State.ChkAutoMem = true;
  form->State.AutoMem = 1 << 30;
  // Every optimiser call throws; after the cycle the timer must still be running.
  form->RunDefrag = [](std::int64_t) { throw std::runtime_error("refused"); };
  Cycle();
  EXPECT_TRUE(form->SystemProbe().TimerActive());
}

// The probe's timer runs on while the counters cannot be read: the failure is
// shown in one box, not in a new one every refresh, until a refresh works.
TEST_F(RefreshCycle, AProbeThatKeepsFailingIsShownOnceUntilItWorksAgain) {
  Start();
  ASSERT_TRUE(boxes.shown.empty());
  TSystemProbe& probe = form->SystemProbe();
  // A 10 ms interval makes many refreshes happen within the waits below.
  probe.SetRefreshInterval(10);
  probe.SetAutoRefresh(true);
  // Keeps the good counters so reading can be made to work again later.
  const std::optional<CpuTimes> counters = machine->lastCpu;
  const auto failFor = [&](int refreshes) {
    machine->lastCpu.reset();  // every read fails from now on
    // Waits, for up to 20 s, until at least `refreshes` more reads have been attempted, so the
    // failure has repeated that many times.
    const int until = machine->cpuReads + refreshes;
    QTRY_VERIFY_WITH_TIMEOUT(machine->cpuReads >= until, 20000);
  };

  failFor(5);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "Error");
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Error);
  EXPECT_TRUE(probe.TimerActive());

  machine->lastCpu = counters;
  // Restoring the counters lets a refresh succeed, and the status becomes "Ready" without any new
  // box.
  QTRY_COMPARE_WITH_TIMEOUT(probe.Status(), std::string("Ready"), 20000);
  EXPECT_EQ(boxes.shown.size(), 1u);

  failFor(5);
  EXPECT_EQ(boxes.shown.size(), 2u) << "failing again after a good refresh is told again";
}

// A refresh step that fails every cycle writes its failure once.
TEST_F(RefreshCycle, AStepThatKeepsFailingIsWrittenOnceUntilItWorksAgain) {
  Start();
  // The threshold is always exceeded, so whether the failing optimiser runs depends only on
  // ChkAutoMem in each phase.
  form->State.AutoMem = 1 << 30;
  form->RunDefrag = [](std::int64_t) { throw std::runtime_error("refused"); };
  const std::string line = "kestomon: refresh step AutomaticDefrag failed: refused\n";
  const auto written = [&](const std::string& log) {
    int count = 0;
    // Counts each occurrence of the line by searching again from one character past the last
    // match.
    for (auto at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++count;
    return count;
  };
  struct Phase {
    const char* name;
    bool automatic;  // the step runs the optimiser, which fails
    int cycles;
    int lines;
  } const phases[] = {
      {"failing three times", true, 3, 1},
      {"working", false, 1, 0},
      {"failing again", true, 2, 1},
  };
  for (const Phase& phase : phases) {
    form->State.ChkAutoMem = phase.automatic;
    // Capturing stderr per phase makes each count cover only that phase's cycles; the middle
    // phase, with the optimiser off, is a working cycle that resets the once-only report.
    testing::internal::CaptureStderr();
    for (int i = 0; i < phase.cycles; ++i) Cycle();
    EXPECT_EQ(written(testing::internal::GetCapturedStderr()), phase.lines) << phase.name;
  }
}

}  // namespace
}  // namespace kesto
