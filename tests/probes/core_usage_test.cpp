// Each CPU's usage as the system probe measures it from the reading of the
// total, and only while it is wanted.
#include <gtest/gtest.h>

#include "probes/system_probe.h"
#include "support/fake_machine.h"

namespace kesto {
namespace {

using test::FakeMachine;
using test::FakeMachineState;

struct CoreFixture : ::testing::Test {
  std::shared_ptr<FakeMachineState> machine = std::make_shared<FakeMachineState>();
  std::unique_ptr<TSystemProbe> probe;

  CoreFixture() {
    // The total moves on at every reading.
    machine->step = CpuTimes{50, 100};
    probe = std::make_unique<TSystemProbe>(std::make_unique<FakeMachine>(machine));
    probe->ProcessMessages = nullptr;
    probe->Refresh();  // the total's baseline: from now on one reading per refresh
  }
};

TEST_F(CoreFixture, UsageOverTwoReadings) {
  using Lines = std::vector<CoreTimes>;
  using Usage = std::optional<std::int32_t>;
  struct Case {
    const char* name;
    Lines before, after;
    std::vector<std::pair<std::uint32_t, Usage>> expect;  // CPU, usage
  } cases[] = {
      {"idle and busy", {{0, {100, 200}}, {1, {100, 200}}}, {{0, {200, 300}}, {1, {110, 300}}}, {{0, 0}, {1, 90}}},
      {"rounded as the total is: 66.67 gives 67", {{0, {0, 0}}}, {{0, {100, 300}}}, {{0, 67}}},
      {"idle counted backwards (iowait does) is held at 100", {{0, {500, 1000}}}, {{0, {400, 1100}}}, {{0, 100}}},
      {"time counted backwards: counters begun again, no figure", {{0, {500, 1000}}}, {{0, {10, 20}}}, {{0, {}}}},
      {"no time counted: no figure yet", {{0, {500, 1000}}}, {{0, {500, 1000}}}, {{0, {}}}},
      {"cpu1 went offline, cpu3 keeps its number",
       {{0, {0, 0}}, {1, {0, 0}}, {3, {0, 0}}},
       {{0, {50, 100}}, {3, {25, 100}}},
       {{0, 50}, {1, {}}, {3, 75}, {2, {}}}},
      {"a CPU that came online has only its baseline",
       {{0, {0, 0}}},
       {{0, {0, 100}}, {1, {0, 100}}},
       {{0, 100}, {1, {}}}},
      {"a CPU the machine never had", {{0, {0, 0}}}, {{0, {0, 100}}}, {{7, {}}, {5000, {}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    probe->AddCoreUsageWant();
    machine->cores = {c.before, c.after};
    probe->Refresh();
    for (const auto& [id, usage] : c.expect) EXPECT_EQ(probe->CoreUsage(id), std::nullopt) << "cpu" << id;
    probe->Refresh();
    for (const auto& [id, usage] : c.expect) EXPECT_EQ(probe->CoreUsage(id), usage) << "cpu" << id;
    probe->ReleaseCoreUsageWant();
    EXPECT_EQ(probe->CoreUsage(0), std::nullopt);
  }
}

TEST_F(CoreFixture, OfflineAndBackTakesAFreshBaseline) {
  probe->AddCoreUsageWant();
  machine->cores = {{{0, {0, 0}}, {1, {0, 0}}},
                    {{0, {0, 100}}},
                    {{0, {0, 200}}, {1, {1000, 2000}}},
                    {{0, {0, 300}}, {1, {1050, 2100}}}};
  probe->Refresh();
  probe->Refresh();
  EXPECT_EQ(probe->CoreUsage(1), std::nullopt);
  probe->Refresh();
  // Its counters went on while it was away: measured from its return only.
  EXPECT_EQ(probe->CoreUsage(1), std::nullopt);
  probe->Refresh();
  EXPECT_EQ(probe->CoreUsage(1), 50);
  EXPECT_EQ(probe->CoreUsage(0), 100);
}

TEST_F(CoreFixture, NothingIsDoneForTheCpusUntilWantedAndAfterTheLastRelease) {
  machine->cores = {{{0, {0, 0}}}, {{0, {10, 100}}}, {{0, {20, 200}}}};
  probe->Refresh();
  probe->Refresh();
  EXPECT_FALSE(machine->coresWanted);
  EXPECT_EQ(machine->coreReads, 0);
  EXPECT_EQ(machine->cores.size(), 3u);  // the source read none of them
  EXPECT_EQ(probe->CoreUsage(0), std::nullopt);

  // Two readers want them; the first release keeps the work going.
  probe->AddCoreUsageWant();
  probe->AddCoreUsageWant();
  EXPECT_TRUE(machine->coresWanted);
  EXPECT_TRUE(probe->CoreUsageWanted());
  probe->Refresh();
  probe->Refresh();
  EXPECT_EQ(probe->CoreUsage(0), 90);
  probe->ReleaseCoreUsageWant();
  EXPECT_TRUE(machine->coresWanted);
  EXPECT_EQ(probe->CoreUsage(0), 90);

  probe->ReleaseCoreUsageWant();
  EXPECT_FALSE(machine->coresWanted);
  EXPECT_FALSE(probe->CoreUsageWanted());
  EXPECT_EQ(probe->CoreUsage(0), std::nullopt);
  const int reads = machine->coreReads;
  probe->Refresh();
  EXPECT_EQ(machine->coreReads, reads);
  // A release too many changes nothing.
  probe->ReleaseCoreUsageWant();
  probe->AddCoreUsageWant();
  EXPECT_TRUE(probe->CoreUsageWanted());
}

}  // namespace
}  // namespace kesto
