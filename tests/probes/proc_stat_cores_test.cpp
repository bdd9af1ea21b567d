// Each CPU's times from /proc/stat: the parsing of the per-CPU lines, the
// read that grows to hold them only while they are wanted, and this
// machine's own file.
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "probes/linux/proc_machine_source.h"
#include "probes/linux/proc_parsers.h"
#include "support/temp_dir.h"

namespace kesto {
namespace {

const std::string kProc = KESTO_FIXTURES "/proc/";

std::vector<std::uint32_t> Ids(std::span<const CoreTimes> cores) {
  std::vector<std::uint32_t> ids;
  for (const CoreTimes& core : cores) ids.push_back(core.id);
  return ids;
}

TEST(ParseStatCores, LinesOfOddTexts) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<std::uint32_t> ids;
  } cases[] = {
      {"two CPUs", "cpu  1 2 3 4\ncpu0 1 1 1 2\ncpu1 0 1 2 2\nintr 5\n", {0, 1}},
      {"an offline CPU keeps the numbers of the others", "cpu  1 2 3 4\ncpu0 1 1 1 1\ncpu3 1 1 1 1\n", {0, 3}},
      {"the first other line ends them", "cpu 1 2 3 4\ncpu0 1 1 1 1\nintr 1\ncpu1 1 1 1 1\n", {0}},
      {"a line cut short at the read limit", "cpu 1 2 3 4\ncpu0 1 1 1 1\ncpu1 1 1 1 1", {0}},
      {"too few fields", "cpu 1 2 3 4\ncpu0 1 1 1\ncpu1 1 1 1 1\n", {1}},
      {"no number", "cpu 1 2 3 4\ncpux 1 1 1 1\ncpu1 1 1 1 1\n", {}},
      {"a number too large for a CPU", "cpu 1 2 3 4\ncpu99999999999 1 1 1 1\ncpu2 1 1 1 1\n", {2}},
      {"only the total", "cpu 1 2 3 4\n", {}},
      {"empty", "", {}},
  };
  std::vector<CoreTimes> cores = {{7, {}}};  // left from before: cleared
  for (const Case& c : cases) {
    proc::ParseStatCores(c.text, cores);
    EXPECT_EQ(Ids(cores), c.ids) << c.name;
  }
  // The fields count as the total line's do: idle + iowait of the first eight.
  proc::ParseStatCores("cpu  0 0 0 0\ncpu2 10 20 30 40 50 60 70 80 90 100\n", cores);
  ASSERT_EQ(cores.size(), 1u);
  EXPECT_EQ(cores[0].times.idle, 90u);
  EXPECT_EQ(cores[0].times.elapsed, 360u);
}

TEST(ParseCpuListHighest, KernelLists) {
  struct Case {
    const char* text;
    std::optional<std::uint32_t> highest;
  } cases[] = {
      {"0-95\n", 95},       {"0\n", 0},
      {"0,2-5,8\n", 8},     {"0-3,8-11", 11},
      {"", std::nullopt},   {"0-\n", std::nullopt},
      {"x7", std::nullopt}, {"0-99999999999\n", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(proc::ParseCpuListHighest(c.text), c.highest) << c.text;
}

// A 96-CPU machine with cpu5 and cpu62 offline: its per-CPU lines run past
// the 4096 bytes the total alone needs.
TEST(ProcMachineSource, ReadsEveryCpuLineOnlyWhileWanted) {
  const std::string stat = kProc + "stat_96cpu_two_offline";
  ASSERT_GT(test::ReadFile(stat).find("intr"), 4096u);
  ProcMachineSource source({kProc + "meminfo", stat, "/proc/self/statm", kProc + "cpu_possible_96"});
  EXPECT_EQ(source.ConfiguredCoreCount(), 96u);

  ASSERT_TRUE(source.ReadCpuTimes().has_value());
  EXPECT_TRUE(source.LastCoreTimes().empty());

  source.SetCoreTimesWanted(true);
  const std::optional<CpuTimes> total = source.ReadCpuTimes();
  ASSERT_TRUE(total.has_value());
  const std::vector<std::uint32_t> ids = Ids(source.LastCoreTimes());
  ASSERT_EQ(ids.size(), 94u);
  EXPECT_EQ(ids[4], 4u);
  EXPECT_EQ(ids[5], 6u);  // cpu5 is offline: cpu6 keeps its number
  EXPECT_EQ(ids.back(), 95u);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 62u), 0);
  // The lines add up to the total line.
  CpuTimes sum;
  for (const CoreTimes& core : source.LastCoreTimes()) {
    sum.idle += core.times.idle;
    sum.elapsed += core.times.elapsed;
  }
  EXPECT_EQ(sum.idle, total->idle);
  EXPECT_EQ(sum.elapsed, total->elapsed);
  const CoreTimes& cpu4 = source.LastCoreTimes()[4];
  EXPECT_EQ(cpu4.times.idle, 85520022u + 143121u);
  EXPECT_EQ(cpu4.times.elapsed, 6192281u + 2789u + 1941225u + 85520022u + 143121u + 30670u);

  source.SetCoreTimesWanted(false);
  ASSERT_TRUE(source.ReadCpuTimes().has_value());
  EXPECT_TRUE(source.LastCoreTimes().empty());
}

TEST(ProcMachineSource, CoreCountWithoutTheKernelsListIsTheLibrarys) {
  ProcMachineSource source({kProc + "meminfo", kProc + "stat", "/proc/self/statm", "/nonexistent/possible"});
  EXPECT_EQ(source.ConfiguredCoreCount(), static_cast<std::uint32_t>(::sysconf(_SC_NPROCESSORS_CONF)));
}

TEST(ProcMachineSource, LiveCpuLines) {
  ProcMachineSource live;
  const std::optional<std::uint32_t> configured = live.ConfiguredCoreCount();
  ASSERT_TRUE(configured.has_value());
  live.SetCoreTimesWanted(true);
  const auto first = live.ReadCpuTimes();
  ASSERT_TRUE(first.has_value());
  const std::vector<std::uint32_t> firstIds = Ids(live.LastCoreTimes());
  // At least the CPU this test runs on is online, and every number is one
  // the kernel may use, in rising order.
  ASSERT_FALSE(firstIds.empty());
  EXPECT_GE(firstIds.size(), static_cast<std::size_t>(::sysconf(_SC_NPROCESSORS_ONLN)));
  EXPECT_TRUE(std::is_sorted(firstIds.begin(), firstIds.end()));
  EXPECT_LT(firstIds.back(), *configured);
  for (const CoreTimes& core : live.LastCoreTimes()) EXPECT_LE(core.times.idle, core.times.elapsed);
}

}  // namespace
}  // namespace kesto
