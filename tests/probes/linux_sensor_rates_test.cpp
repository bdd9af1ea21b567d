// Disk reads and writes in KiB per second from two readings of
// /proc/diskstats: whole disks only, the first reading a baseline, counters
// that wrap or restart giving sane figures.
#include <gtest/gtest.h>

#include "probes/linux/proc_diskstats.h"
#include "probes/linux/sys_sensor_source.h"
#include "sensor_tree.h"

namespace kesto {
namespace {

// Builds one /proc/diskstats line with major 8 and minor 0. In the standard field order after the
// name, `read` is the sectors read and `written` the sectors written. Sectors are 512 bytes, so
// 2048 sectors are 1 MiB.
std::string Row(const char* name, std::uint64_t read, std::uint64_t written) {
  return "   8       0 " + std::string(name) + " 10 0 " + std::to_string(read) + " 5 10 0 " + std::to_string(written) +
         " 5 0 9 9 0 0 0 0 0 0\n";
}

TEST(DiskRates, WholeDisksOfEachTree) {
  // On the desktop tree only sda and sdb count as whole disks.
  EXPECT_EQ(proc::FindWholeDisks(test::SensorTree("laptop") + "/sys"), std::vector<std::string>{"nvme0n1"});
  EXPECT_EQ(proc::FindWholeDisks(test::SensorTree("amd_desktop") + "/sys"), (std::vector<std::string>{"sda", "sdb"}));
  EXPECT_EQ(proc::FindWholeDisks(test::SensorTree("server") + "/sys"), std::vector<std::string>{"vda"});
}

TEST(DiskRates, SecondReadings) {
  // Elapsed time is the unsigned tick difference, so 0xFFFFFE0C to 500 is 1000 ms. On the desktop,
  // sda and sdb each add 1000 sectors in 500 ms: 2000 sectors is 1000 KiB in half a second, so
  // 2000 KiB/s. The wrapped counter, 4294967000 to 200, counts 296 + 200 = 496 sectors, 248 KiB.
  // The restarted one counts from zero: 100 sectors, 50 KiB.
  struct Case {
    const char* name;
    const char* machine;
    SensorKind kind;
    std::string before, after;
    std::uint32_t firstTick, secondTick;
    std::optional<double> kiBPerSecond;
  } cases[] = {
      {"laptop: 1 MiB read in a second, partitions not counted", "laptop", SensorKind::diskRead,
       Row("nvme0n1", 1000, 0) + Row("nvme0n1p2", 1000, 0), Row("nvme0n1", 3048, 0) + Row("nvme0n1p2", 3048, 0), 1000,
       2000, 1024.0},
      {"desktop: sda and sdb summed; loop0, dm-0 and partitions left out", "amd_desktop", SensorKind::diskWrite,
       Row("loop0", 0, 0) + Row("sda", 0, 100) + Row("sda1", 0, 100) + Row("sdb", 0, 100) + Row("dm-0", 0, 100),
       Row("loop0", 0, 999999) + Row("sda", 0, 1100) + Row("sda1", 0, 1100) + Row("sdb", 0, 1100) +
           Row("dm-0", 0, 999999),
       500, 1000, 2000.0},
      {"server: nothing moved", "server", SensorKind::diskRead, Row("vda", 5, 5), Row("vda", 5, 5), 0, 1000, 0.0},
      {"32-bit sector counter wrapped", "server", SensorKind::diskRead, Row("vda", 4294967000u, 0), Row("vda", 200, 0),
       0, 1000, 248.0},
      {"counter restarted (disk plugged in again)", "server", SensorKind::diskWrite, Row("vda", 0, 1'000'000),
       Row("vda", 0, 100), 0, 1000, 50.0},
      {"64-bit counter restarted", "server", SensorKind::diskWrite, Row("vda", 0, 90'000'000'000), Row("vda", 0, 2048),
       0, 1000, 1024.0},
      {"across the tick count's wrap", "server", SensorKind::diskRead, Row("vda", 0, 0), Row("vda", 2048, 0),
       0xFFFFFE0Cu, 500, 1024.0},
      {"no time passed", "server", SensorKind::diskRead, Row("vda", 0, 0), Row("vda", 2048, 0), 700, 700, std::nullopt},
      {"one disk gone: the other's figure", "amd_desktop", SensorKind::diskRead, Row("sda", 0, 0) + Row("sdb", 0, 0),
       Row("sdb", 2048, 0), 0, 1000, 1024.0},
      {"one disk's row garbled: the other's figure", "amd_desktop", SensorKind::diskRead,
       Row("sda", 0, 0) + Row("sdb", 0, 0), "   8 0 sda 10 0 x\n" + Row("sdb", 2048, 0), 0, 1000, 1024.0},
      {"a disk new since the baseline counts from the next reading", "amd_desktop", SensorKind::diskRead,
       Row("sda", 0, 0), Row("sda", 2048, 0) + Row("sdb", 999'999, 0), 0, 1000, 1024.0},
      {"every whole disk gone", "amd_desktop", SensorKind::diskRead, Row("sda", 0, 0), Row("sda1", 2048, 0), 0, 1000,
       std::nullopt},
      {"diskstats emptied", "server", SensorKind::diskRead, Row("vda", 0, 0), "", 0, 1000, std::nullopt},
  };
  // Each case copies its tree afresh and opens a new reader, so no baseline carries over to the
  // next case.
  for (const Case& c : cases) {
    test::SensorTreeCopy tree(c.machine);
    tree.Write("proc/diskstats", c.before);
    const auto reader = LinuxSensorSource(tree.Paths()).Open(SensorName{c.kind, 0, {}});
    ASSERT_NE(reader, nullptr) << c.name;
    EXPECT_EQ(reader->Read(c.firstTick), std::nullopt) << c.name << ": the first reading is the baseline";
    tree.Write("proc/diskstats", c.after);
    const auto speed = reader->Read(c.secondTick);
    // Presence is asserted first, so a missing figure fails plainly instead of being dereferenced.
    ASSERT_EQ(speed.has_value(), c.kiBPerSecond.has_value()) << c.name;
    if (speed) {
      EXPECT_DOUBLE_EQ(*speed, *c.kiBPerSecond) << c.name;
    }
  }
}

TEST(DiskRates, AnUnreadableTableGivesNothingUntilItComesBack) {
  test::SensorTreeCopy tree("server");
  tree.MakeUnreadable("proc/diskstats");
  const auto reader = LinuxSensorSource(tree.Paths()).Open(SensorName{SensorKind::diskRead, 0, {}});
  ASSERT_NE(reader, nullptr);
  // An unreadable or missing table gives no value and sets no baseline, so the first readable
  // table, at tick 1000, becomes the baseline.
  EXPECT_EQ(reader->Read(0), std::nullopt);
  tree.Remove("proc/diskstats");
  EXPECT_EQ(reader->Read(500), std::nullopt);
  std::ofstream(tree.Path("proc/diskstats")) << Row("vda", 0, 0);
  EXPECT_EQ(reader->Read(1000), std::nullopt) << "the first reading is the baseline";
  tree.Write("proc/diskstats", Row("vda", 2048, 0));
  EXPECT_EQ(reader->Read(2000), 1024.0);
  tree.Write("proc/diskstats", Row("vda", 6144, 0));
  // 6144 - 2048 = 4096 sectors, 2048 KiB, over the 2 s since tick 2000, is 1024 KiB/s.
  EXPECT_EQ(reader->Read(4000), 1024.0);
}

TEST(DiskRates, AReadingAtTheSameTickKeepsTheBaseline) {
  test::SensorTreeCopy tree("server");
  tree.Write("proc/diskstats", Row("vda", 0, 0));
  const auto reader = LinuxSensorSource(tree.Paths()).Open(SensorName{SensorKind::diskRead, 0, {}});
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->Read(1000), std::nullopt);
  tree.Write("proc/diskstats", Row("vda", 2048, 0));
  // A second reading at the baseline's tick gives no value and leaves the baseline at 0 sectors
  // and tick 1000.
  EXPECT_EQ(reader->Read(1000), std::nullopt);
  tree.Write("proc/diskstats", Row("vda", 4096, 0));
  EXPECT_EQ(reader->Read(3000), 1024.0) << "2 MiB over the two seconds since the baseline";
}

TEST(DiskRates, ReadAndWriteRatesOfOneRefreshComeFromOneReadingOfTheTable) {
  test::SensorTreeCopy tree("server");
  tree.Write("proc/diskstats", Row("vda", 0, 0));
  LinuxSensorSource source(tree.Paths());
  const auto reads = source.Open(SensorName{SensorKind::diskRead, 0, {}});
  const auto writes = source.Open(SensorName{SensorKind::diskWrite, 0, {}});
  ASSERT_NE(reads, nullptr);
  ASSERT_NE(writes, nullptr);
  // Both readers take their baseline at tick 1000.
  reads->Read(1000);
  writes->Read(1000);
  tree.Write("proc/diskstats", Row("vda", 2048, 4096));
  EXPECT_EQ(reads->Read(2000), 1024.0);
  // Changed within the refresh: the write rate still has the refresh's rows.
  tree.Write("proc/diskstats", Row("vda", 2048, 999'999));
  // The table was already read for tick 2000, so its rows are used again: 4096 sectors, 2048 KiB,
  // in one second.
  EXPECT_EQ(writes->Read(2000), 2048.0);
  // At tick 3000 the table is read anew: 999999 - 4096 sectors in one second, halved to give KiB.
  EXPECT_EQ(writes->Read(3000), (999'999.0 - 4096.0) / 2);
}

}  // namespace
}  // namespace kesto
