/*
 * Checks the Linux /proc parsers for memory and CPU figures, first on text passed in directly and
 * then through ProcMachineSource, which reads the files itself. Each table case gives ParseMeminfo
 * or ParseStatCpu a string. It states whether an optional result should come back and, if so, the
 * exact numbers; a case that rightly fails skips its field checks. The source tests point it at
 * fixture captures, at paths that do not exist, and at this machine's live files.
 */
#include "probes/linux/proc_parsers.h"

#include <gtest/gtest.h>

#include "probes/linux/proc_machine_source.h"
#include "support/temp_dir.h"

namespace kesto {
namespace {

TEST(ParseMeminfo, RealCapture) {
  const auto status = proc::ParseMeminfo(test::ReadFile(KESTO_FIXTURES "/proc/meminfo"));
  ASSERT_TRUE(status.has_value());
  EXPECT_GT(status->physicalTotal, 0u);
  EXPECT_LE(status->physicalFree, status->physicalTotal);
  EXPECT_LE(status->pageFileFree, status->pageFileTotal);
  EXPECT_LE(status->memoryLoad, 100u);
}

// The parser turns kB figures into bytes and reports MemAvailable as the free figure, falling back
// to MemFree only when MemAvailable is absent: in "plain" MemFree is 2 kB, yet free is 8192 bytes.
// A missing, garbled, misnamed or overflowing MemTotal gives no result, while missing swap lines
// give zeros. In "above 4 GiB", 33554432 kB times 1024 is 32 GiB.
TEST(ParseMeminfo, FieldsInBytesAndOddInput) {
  struct Case {
    const char* name;
    const char* text;
    bool ok;
    std::uint64_t total, free, swapTotal, swapFree;
  } cases[] = {
      {"plain", "MemTotal: 16 kB\nMemFree: 2 kB\nMemAvailable: 8 kB\nSwapTotal: 4 kB\nSwapFree: 1 kB\n", true, 16384,
       8192, 4096, 1024},
      {"no trailing newline", "MemTotal: 16 kB\nMemAvailable: 8 kB\nSwapTotal: 4 kB\nSwapFree: 1 kB", true, 16384, 8192,
       4096, 1024},
      {"old kernel without MemAvailable", "MemTotal: 16 kB\nMemFree: 2 kB\n", true, 16384, 2048, 0, 0},
      {"no swap lines", "MemTotal: 16 kB\nMemAvailable: 8 kB\n", true, 16384, 8192, 0, 0},
      {"above 4 GiB", "MemTotal: 33554432 kB\nMemAvailable: 16777216 kB\n", true, 32ull << 30, 16ull << 30, 0, 0},
      {"garbled total", "MemTotal: lots kB\nMemAvailable: 8 kB\n", false, 0, 0, 0, 0},
      {"missing total", "MemAvailable: 8 kB\n", false, 0, 0, 0, 0},
      {"prefix is not the name", "MemTotalX: 16 kB\nMemAvailable: 8 kB\n", false, 0, 0, 0, 0},
      {"empty", "", false, 0, 0, 0, 0},
      {"overflowing number", "MemTotal: 99999999999999999999999 kB\nMemAvailable: 1 kB\n", false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const auto status = proc::ParseMeminfo(c.text);
    ASSERT_EQ(status.has_value(), c.ok) << c.name;
    if (!status) continue;
    EXPECT_EQ(status->physicalTotal, c.total) << c.name;
    EXPECT_EQ(status->physicalFree, c.free) << c.name;
    EXPECT_EQ(status->pageFileTotal, c.swapTotal) << c.name;
    EXPECT_EQ(status->pageFileFree, c.swapFree) << c.name;
  }
}

// idle is the idle field plus iowait, and elapsed is the sum of the first eight fields. In "ten
// fields" idle is 400 + 5 = 405 and elapsed is 10+20+30+400+5+6+7+8 = 486, leaving out the last
// two. Only the combined "cpu" line counts, and it needs at least four numbers; a fifth is added
// to idle.
TEST(ParseStatCpu, IdleAndElapsed) {
  struct Case {
    const char* name;
    const char* text;
    bool ok;
    std::uint64_t idle, elapsed;
  } cases[] = {
      {"ten fields", "cpu  10 20 30 400 5 6 7 8 90 100\ncpu0 1 2 3 4\n", true, 405, 486},
      {"four fields (old kernel)", "cpu 1 2 3 4\n", true, 4, 10},
      {"no trailing newline", "cpu 1 2 3 4 5", true, 9, 15},
      {"too few fields", "cpu 1 2 3\n", false, 0, 0},
      {"per-processor line only", "cpu0 1 2 3 4\n", false, 0, 0},
      {"garbage", "\x01\x02zzz", false, 0, 0},
      {"empty", "", false, 0, 0},
  };
  for (const Case& c : cases) {
    const auto times = proc::ParseStatCpu(c.text);
    ASSERT_EQ(times.has_value(), c.ok) << c.name;
    if (!times) continue;
    EXPECT_EQ(times->idle, c.idle) << c.name;
    EXPECT_EQ(times->elapsed, c.elapsed) << c.name;
  }
  EXPECT_TRUE(proc::ParseStatCpu(test::ReadFile(KESTO_FIXTURES "/proc/stat")).has_value());
}

TEST(ProcMachineSource, ReadsFixtureFilesAndMissingOnes) {
  // The paths go in the order meminfo, stat, statm. A file that cannot be opened makes the
  // matching read return no value.
  ProcMachineSource fixtures({KESTO_FIXTURES "/proc/meminfo", KESTO_FIXTURES "/proc/stat", "/proc/self/statm"});
  EXPECT_TRUE(fixtures.ReadMemory().has_value());
  EXPECT_TRUE(fixtures.ReadCpuTimes().has_value());

  ProcMachineSource missing({"/nonexistent/meminfo", "/nonexistent/stat", "/nonexistent/statm"});
  EXPECT_FALSE(missing.ReadMemory().has_value());
  EXPECT_FALSE(missing.ReadCpuTimes().has_value());
}

// Two back-to-back reads of the live counters must not go backwards. The memory figures only need
// to be plausible, with more than 64 MiB of RAM and some virtual memory free.
TEST(ProcMachineSource, LiveFiguresAreSane) {
  ProcMachineSource live;
  const auto memory = live.ReadMemory();
  ASSERT_TRUE(memory.has_value());
  EXPECT_GT(memory->physicalTotal, 64ull << 20);
  EXPECT_GT(memory->virtualFree, 0u);
  EXPECT_LT(memory->virtualFree, memory->virtualTotal);
  const auto first = live.ReadCpuTimes();
  const auto second = live.ReadCpuTimes();
  ASSERT_TRUE(first && second);
  EXPECT_GE(second->elapsed, first->elapsed);
}

}  // namespace
}  // namespace kesto
