// The Linux sensors over the captured trees of a laptop, an AMD desktop and
// a server with no sensors, and over the live /proc and /sys of this machine.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "probes/linux/sys_sensor_source.h"
#include "probes/sensor_source.h"
#include "sensor_tree.h"

namespace kesto {
namespace {

// Builds a SensorName of the given kind, with the numeric middle field at 0 and an optional
// argument; these tests use the argument for a label, a mount point or an interface name.
SensorName Named(SensorKind kind, std::string argument = {}) { return SensorName{kind, 0, std::move(argument)}; }

// The root file system of every captured tree: 600 of 1000 bytes used, 50
// kept for root, so 600 / (600 + 350).
std::optional<FileSystemSpace> FakeSpace(const std::string& path) {
  // Answers the file-system query for every source built here. 1000 - 400 gives the 600 used, and
  // 400 - 350 gives the 50 kept for root, so the root reader must report 600 / 950 of 100.
  if (path == "/") return FileSystemSpace{1000, 400, 350};
  // Every other path gets no figures, whichever tree the source reads.
  return std::nullopt;
}

// Says what one sensor must give: whether Open returns a reader, then its first Read and its
// FullScale. Each of those is either a number or, when empty, a sign that the reader must report
// none.
struct Expected {
  bool exists;
  std::optional<double> value;  // the first read
  std::optional<double> fullScale;
};

// Open must return null here. The two empty fields are never compared, because the loop moves on
// as soon as there is no reader.
constexpr Expected kMissing{false, std::nullopt, std::nullopt};

TEST(LinuxSensorSource, CapturedTrees) {
  // About 63.1579 %. It is the same on all three machines, because FakeSpace ignores which tree is
  // read.
  const double diskUsed = 600.0 / 950.0 * 100.0;
  struct Case {
    const char* machine;
    SensorName name;
    Expected expected;
  } cases[] = {
      {"laptop", Named(SensorKind::freq), {true, 2050.0, 4700.0}},
      {"laptop", Named(SensorKind::temp), {true, 52.0, 100.0}},
      {"laptop", Named(SensorKind::temp, "Core 2"), {true, 50.0, 100.0}},
      {"laptop", Named(SensorKind::battery), {true, 76.0, 100.0}},
      {"laptop", Named(SensorKind::ac), {true, 1.0, 1.0}},
      {"laptop", Named(SensorKind::diskUsed, "/"), {true, diskUsed, 100.0}},
      {"laptop", Named(SensorKind::diskUsed, "/no/such/mount"), kMissing},
      {"laptop", Named(SensorKind::diskRead), {true, std::nullopt, std::nullopt}},
      {"laptop", Named(SensorKind::diskWrite), {true, std::nullopt, std::nullopt}},
      {"laptop", Named(SensorKind::load1), {true, 0.52, 4.0}},
      {"laptop", Named(SensorKind::load5), {true, 0.61, 4.0}},
      {"laptop", Named(SensorKind::load15), {true, 0.58, 4.0}},
      {"laptop", Named(SensorKind::procs), {true, 3.0, std::nullopt}},
      {"laptop", Named(SensorKind::uptimeHours), {true, 93784.21 / 3600, std::nullopt}},
      {"laptop", Named(SensorKind::cpuCore), kMissing},
      {"laptop", Named(SensorKind::netIn, "wlan0"), kMissing},
      {"laptop", Named(SensorKind::netOut, "wlan0"), kMissing},

      // cpu7 is offline: the mean of cpu0..6.
      {"amd_desktop", Named(SensorKind::freq), {true, 22100.0 / 7, 4650.0}},
      {"amd_desktop", Named(SensorKind::temp), {true, 61.25, 100.0}},
      {"amd_desktop", Named(SensorKind::temp, "Composite"), {true, 38.85, 100.0}},
      {"amd_desktop", Named(SensorKind::battery), kMissing},  // only a mouse's
      {"amd_desktop", Named(SensorKind::ac), kMissing},
      {"amd_desktop", Named(SensorKind::diskUsed, "/"), {true, diskUsed, 100.0}},
      {"amd_desktop", Named(SensorKind::diskRead), {true, std::nullopt, std::nullopt}},
      {"amd_desktop", Named(SensorKind::diskWrite), {true, std::nullopt, std::nullopt}},
      {"amd_desktop", Named(SensorKind::load1), {true, 2.41, 7.0}},
      {"amd_desktop", Named(SensorKind::load15), {true, 1.52, 7.0}},
      {"amd_desktop", Named(SensorKind::procs), {true, 4.0, std::nullopt}},
      {"amd_desktop", Named(SensorKind::uptimeHours), {true, 2.0, std::nullopt}},

      // No cpufreq: /proc/cpuinfo's mean, with no known top.
      {"server", Named(SensorKind::freq), {true, 2600.0, std::nullopt}},
      {"server", Named(SensorKind::temp), kMissing},
      {"server", Named(SensorKind::temp, "Tctl"), kMissing},
      {"server", Named(SensorKind::battery), kMissing},
      {"server", Named(SensorKind::ac), kMissing},
      {"server", Named(SensorKind::diskUsed, "/"), {true, diskUsed, 100.0}},
      {"server", Named(SensorKind::diskRead), {true, std::nullopt, std::nullopt}},
      {"server", Named(SensorKind::diskWrite), {true, std::nullopt, std::nullopt}},
      {"server", Named(SensorKind::load1), {true, 0.08, 2.0}},
      {"server", Named(SensorKind::load5), {true, 0.03, 2.0}},
      {"server", Named(SensorKind::procs), {true, 3.0, std::nullopt}},
      {"server", Named(SensorKind::uptimeHours), {true, 3110400.55 / 3600, std::nullopt}},
  };
  for (const Case& c : cases) {
    // Names a failing case by machine, the kind's enum number and the argument, so it can be found
    // in the table.
    const std::string what =
        std::string(c.machine) + " " + std::to_string(static_cast<int>(c.name.kind)) + ":" + c.name.argument;
    // A new source for each case, so nothing one reader keeps or counts reaches the next case.
    LinuxSensorSource source(test::TreePaths(test::SensorTree(c.machine)), FakeSpace);
    const auto reader = source.Open(c.name);
    // A mismatch in whether a reader exists stops the whole test, since the value checks below
    // would then mean nothing.
    ASSERT_EQ(reader != nullptr, c.expected.exists) << what;
    if (!reader) continue;
    // Only diskRead and diskWrite are expected to read empty here. Every other sensor that exists
    // gives a value on its first read.
    const auto value = reader->Read(1000);
    ASSERT_EQ(value.has_value(), c.expected.value.has_value()) << what;
    if (value) {
      // A tolerance rather than exact equality, because expected values such as 22100 / 7 and
      // 93784.21 / 3600 are computed in doubles.
      EXPECT_NEAR(*value, *c.expected.value, 1e-9) << what;
    }
    const auto fullScale = reader->FullScale();
    ASSERT_EQ(fullScale.has_value(), c.expected.fullScale.has_value()) << what;
    if (fullScale) {
      // Full scales are whole figures, such as a core count or a top frequency, so they must match
      // within EXPECT_DOUBLE_EQ's few units in the last place.
      EXPECT_DOUBLE_EQ(*fullScale, *c.expected.fullScale) << what;
    }
  }
}

// The label is matched ignoring letter case but must otherwise be whole. A trailing blank
// ("Composite ") or a prefix ("Tc") finds nothing, a label seen on one machine is not found on the
// other, and a chip's name does not count as a label.
TEST(LinuxSensorSource, TemperatureByLabelInAnyLetterCase) {
  struct Case {
    const char* machine;
    const char* label;
    std::optional<double> degrees;  // nothing: no reader
  } cases[] = {
      {"amd_desktop", "Composite", 38.85},
      {"amd_desktop", "composite", 38.85},
      {"amd_desktop", "TCCD1", 55.5},
      {"amd_desktop", "Tctl", 61.25},
      {"amd_desktop", "edge", 45.0},
      {"amd_desktop", "Sensor 2", 41.85},
      {"amd_desktop", "cputin", 40.5},
      {"amd_desktop", "Package id 0", std::nullopt},
      {"amd_desktop", "Composite ", std::nullopt},
      {"amd_desktop", "Tc", std::nullopt},
      {"laptop", "package ID 0", 52.0},
      {"laptop", "core 3", 48.0},
      {"laptop", "Tctl", std::nullopt},
      {"laptop", "acpitz", std::nullopt},  // a chip's name is no label
  };
  for (const Case& c : cases) {
    LinuxSensorSource source(test::TreePaths(test::SensorTree(c.machine)), FakeSpace);
    const auto reader = source.Open(Named(SensorKind::temp, c.label));
    ASSERT_EQ(reader != nullptr, c.degrees.has_value()) << c.machine << " " << c.label;
    if (reader) {
      // value_or(-1) turns an empty read into a plain mismatch against the expected degrees,
      // instead of dereferencing an empty optional.
      EXPECT_NEAR(reader->Read(0).value_or(-1), *c.degrees, 1e-9) << c.machine << " " << c.label;
    }
  }
}

TEST(LinuxSensorSource, ValuesAreReadAfreshEachTime) {
  // Works on a writable copy of the laptop tree, so files can be rewritten under readers that are
  // already open.
  test::SensorTreeCopy tree("laptop");
  LinuxSensorSource source(tree.Paths(), FakeSpace);
  const auto battery = source.Open(Named(SensorKind::battery));
  const auto ac = source.Open(Named(SensorKind::ac));
  const auto temp = source.Open(Named(SensorKind::temp));
  const auto load = source.Open(Named(SensorKind::load1));
  // All four are opened once, before the writes, so the later checks prove that each Read goes
  // back to the files rather than keeping its first value.
  ASSERT_TRUE(battery && ac && temp && load);
  EXPECT_EQ(battery->Read(0), 76.0);
  EXPECT_EQ(ac->Read(0), 1.0);
  tree.Write("sys/class/power_supply/BAT0/capacity", "75\n");
  tree.Write("sys/class/power_supply/AC/online", "0\n");
  // Written in thousandths and read back as 87.5. The plain temp reader follows this hwmon1 file.
  tree.Write("sys/class/hwmon/hwmon1/temp1_input", "87500\n");
  // Only the first field of loadavg feeds load1; the other fields keep their captured values.
  tree.Write("proc/loadavg", "12.75 0.61 0.58 9/1043 48290\n");
  EXPECT_EQ(battery->Read(0), 75.0);
  EXPECT_EQ(ac->Read(0), 0.0);
  EXPECT_EQ(temp->Read(0), 87.5);
  EXPECT_EQ(load->Read(0), 12.75);
}

TEST(LinuxSensorSource, PlatformSourceIsLinux) {
  // The platform factory must build a LinuxSensorSource; a null result from dynamic_cast means it
  // built some other type.
  EXPECT_NE(dynamic_cast<LinuxSensorSource*>(CreatePlatformSensorSource().get()), nullptr);
}

// This machine's own /proc and /sys: the sensors every Linux has must be
// there and plausible; the others are printed, not required.
TEST(LinuxSensorSource, LiveMachine) {
  // With no arguments, the source reads the real /proc, /sys and file systems.
  LinuxSensorSource source;
  const auto load1 = source.Open(Named(SensorKind::load1));
  ASSERT_NE(load1, nullptr);
  const auto load = load1->Read(0);
  ASSERT_TRUE(load.has_value());
  EXPECT_GE(*load, 0.0);
  // load1's full scale is the number of online processors, as with the 4, 7 and 2 of the captured
  // machines.
  EXPECT_EQ(load1->FullScale(), static_cast<double>(::sysconf(_SC_NPROCESSORS_ONLN)));

  const auto procs = source.Open(Named(SensorKind::procs));
  ASSERT_NE(procs, nullptr);
  EXPECT_GE(procs->Read(0).value_or(0), 2.0) << "at least this test and its parent";

  const auto uptime = source.Open(Named(SensorKind::uptimeHours));
  ASSERT_NE(uptime, nullptr);
  EXPECT_GT(uptime->Read(0).value_or(0), 0.0);

  const auto root = source.Open(Named(SensorKind::diskUsed, "/"));
  ASSERT_NE(root, nullptr);
  const auto used = root->Read(0);
  ASSERT_TRUE(used.has_value());
  EXPECT_GE(*used, 0.0);
  EXPECT_LE(*used, 100.0);

  // Sensors a machine may lack. Each one is printed, with nothing expected of it.
  const std::pair<const char*, SensorName> optional[] = {
      {"freq", Named(SensorKind::freq)},          {"temp", Named(SensorKind::temp)},
      {"battery", Named(SensorKind::battery)},    {"ac", Named(SensorKind::ac)},
      {"disk_read", Named(SensorKind::diskRead)}, {"disk_write", Named(SensorKind::diskWrite)},
  };
  for (const auto& [word, name] : optional) {
    const auto reader = source.Open(name);
    const auto value = reader ? reader->Read(0) : std::nullopt;
    // The c_str() pointer of the temporary string stays valid until printf returns, because the
    // temporary lives to the end of the full expression.
    std::printf("this machine's %s: %s\n", word,
                !reader ? "none"
                : value ? std::to_string(*value).c_str()
                        : "(a baseline or no value)");
  }
}

}  // namespace
}  // namespace kesto
