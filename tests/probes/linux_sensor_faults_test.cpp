// The Linux sensors when files are missing, unreadable or garbled, when the
// disk counters wrap or restart, and when the machine's chips differ from the
// captured ones.
#include <gtest/gtest.h>

#include "probes/linux/sys_sensor_source.h"
#include "sensor_tree.h"

namespace kesto {
namespace {

// Builds a sensor name from a kind and an argument, the middle field left 0.
SensorName Named(SensorKind kind, std::string argument = {}) { return SensorName{kind, 0, std::move(argument)}; }

// Answers only for /, with fixed figures; every other path counts as having no file system.
std::optional<FileSystemSpace> RootOnly(const std::string& path) {
  if (path == "/") return FileSystemSpace{1000, 400, 350};
  return std::nullopt;
}

// The first value of a sensor opened on a spoilt copy of a tree; "no reader"
// and "no value" are told apart.
struct Outcome {
  bool exists = false;
  std::optional<double> value;
  // The defaulted comparison lets EXPECT_EQ compare both fields, and the stream operator below
  // names the three outcomes in failure messages.
  bool operator==(const Outcome&) const = default;
};
constexpr Outcome kNoReader{};
Outcome Value(double v) { return {true, v}; }
constexpr Outcome kNoValue{true, std::nullopt};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  if (!o.exists) return out << "no reader";
  if (!o.value) return out << "no value";
  return out << *o.value;
}

// Each case copies the laptop tree, damages it, opens one sensor and reads once at tick 1000. A
// missing source leaves no reader unless there is a fallback, while an unreadable or garbled one
// keeps the reader but gives no value for that reading. Where a sensor has a fallback, the damage
// only moves it there: the battery's energy figures, or an average over the remaining CPUs, e.g.
// (2100 + 1800 + 3400) / 3 when cpu3 has no cpufreq.
TEST(LinuxSensorFaults, SpoiltLaptopFiles) {
  const std::string bat = "sys/class/power_supply/BAT0/";
  const std::string cpu = "sys/devices/system/cpu/";
  const std::string coretemp = "sys/class/hwmon/hwmon1/";
  struct Case {
    const char* name;
    SensorName sensor;
    std::function<void(const test::SensorTreeCopy&)> spoil;
    Outcome outcome;
  } cases[] = {
      // Missing.
      {"no capacity: the energies", Named(SensorKind::battery), [&](auto& t) { t.Remove(bat + "capacity"); },
       Value(76.0)},
      {"no battery", Named(SensorKind::battery), [&](auto& t) { t.Remove(bat); }, kNoReader},
      {"no battery, mains: on mains", Named(SensorKind::ac), [&](auto& t) { t.Remove(bat); }, Value(1.0)},
      {"battery without adapter: on battery", Named(SensorKind::ac),
       [](auto& t) { t.Remove("sys/class/power_supply/AC"); }, Value(0.0)},
      {"an empty bay is no battery", Named(SensorKind::battery), [&](auto& t) { t.Write(bat + "present", "0\n"); },
       kNoReader},
      {"no power_supply at all", Named(SensorKind::ac), [](auto& t) { t.Remove("sys/class/power_supply"); }, kNoReader},
      {"no coretemp: the x86_pkg_temp zone", Named(SensorKind::temp), [&](auto& t) { t.Remove(coretemp); },
       Value(53.0)},
      {"no hwmon, no CPU zone", Named(SensorKind::temp),
       [](auto& t) {
         // With hwmon gone and the CPU thermal zone removed, nothing is left to stand for the CPU.
         t.Remove("sys/class/hwmon");
         t.Remove("sys/class/thermal/thermal_zone1");
       },
       kNoReader},
      {"labelled input gone", Named(SensorKind::temp, "Core 1"), [&](auto& t) { t.Remove(coretemp + "temp3_input"); },
       kNoReader},
      {"one CPU without cpufreq", Named(SensorKind::freq), [&](auto& t) { t.Remove(cpu + "cpu3/cpufreq"); },
       Value((2100.0 + 1800 + 3400) / 3)},
      {"no cpufreq and no cpuinfo", Named(SensorKind::freq),
       [&](auto& t) {
         for (const char* c : {"cpu0", "cpu1", "cpu2", "cpu3"}) t.Remove(cpu + c + "/cpufreq");
       },
       kNoReader},
      {"no /sys/block: no whole disk", Named(SensorKind::diskRead), [](auto& t) { t.Remove("sys/block"); }, kNoReader},
      {"no diskstats", Named(SensorKind::diskWrite), [](auto& t) { t.Remove("proc/diskstats"); }, kNoReader},
      {"no loadavg", Named(SensorKind::load5), [](auto& t) { t.Remove("proc/loadavg"); }, kNoReader},
      {"no uptime", Named(SensorKind::uptimeHours), [](auto& t) { t.Remove("proc/uptime"); }, kNoReader},
      {"no /proc", Named(SensorKind::procs), [](auto& t) { t.Remove("proc"); }, kNoReader},

      // Unreadable: the reader stays, the value is missing this time.
      {"unreadable temperature", Named(SensorKind::temp), [&](auto& t) { t.MakeUnreadable(coretemp + "temp1_input"); },
       kNoValue},
      {"unreadable capacity: the energies", Named(SensorKind::battery),
       [&](auto& t) { t.MakeUnreadable(bat + "capacity"); }, Value(76.0)},
      {"unreadable capacity and energy", Named(SensorKind::battery),
       [&](auto& t) {
         t.MakeUnreadable(bat + "capacity");
         t.MakeUnreadable(bat + "energy_now");
       },
       kNoValue},
      {"unreadable adapter", Named(SensorKind::ac),
       [](auto& t) { t.MakeUnreadable("sys/class/power_supply/AC/online"); }, kNoValue},
      {"one CPU's frequency unreadable", Named(SensorKind::freq),
       [&](auto& t) { t.MakeUnreadable(cpu + "cpu2/cpufreq/scaling_cur_freq"); }, Value((2100.0 + 1800 + 900) / 3)},
      {"unreadable loadavg", Named(SensorKind::load1), [](auto& t) { t.MakeUnreadable("proc/loadavg"); }, kNoValue},
      {"unreadable uptime", Named(SensorKind::uptimeHours), [](auto& t) { t.MakeUnreadable("proc/uptime"); }, kNoValue},
      {"unreadable diskstats", Named(SensorKind::diskRead), [](auto& t) { t.MakeUnreadable("proc/diskstats"); },
       kNoValue},

      // Garbled.
      {"garbled capacity: the energies", Named(SensorKind::battery),
       [&](auto& t) { t.Write(bat + "capacity", "seventy\n"); }, Value(76.0)},
      {"empty temperature", Named(SensorKind::temp), [&](auto& t) { t.Write(coretemp + "temp1_input", ""); }, kNoValue},
      {"temperature with junk", Named(SensorKind::temp),
       [&](auto& t) { t.Write(coretemp + "temp1_input", "52000 junk\n"); }, kNoValue},
      {"negative temperature", Named(SensorKind::temp), [&](auto& t) { t.Write(coretemp + "temp1_input", "-5500\n"); },
       Value(-5.5)},
      {"garbled load", Named(SensorKind::load1), [](auto& t) { t.Write("proc/loadavg", "0.5x 0.61 0.58 2/9 1\n"); },
       kNoValue},
      {"cut loadavg", Named(SensorKind::load15), [](auto& t) { t.Write("proc/loadavg", "0.52 0.61 0."); }, kNoValue},
      {"garbled uptime", Named(SensorKind::uptimeHours), [](auto& t) { t.Write("proc/uptime", "-1 -1\n"); }, kNoValue},
      {"garbled frequency of one CPU", Named(SensorKind::freq),
       [&](auto& t) { t.Write(cpu + "cpu0/cpufreq/scaling_cur_freq", "<unknown>\n"); },
       Value((1800.0 + 3400 + 900) / 3)},
      {"garbled CPU list: load with no full scale", Named(SensorKind::load1),
       [&](auto& t) { t.Write(cpu + "online", "zero to three\n"); }, Value(0.52)},
      {"garbled power supply type", Named(SensorKind::battery), [&](auto& t) { t.Write(bat + "type", "\n"); },
       kNoReader},
  };
  for (const Case& c : cases) {
    test::SensorTreeCopy tree("laptop");
    c.spoil(tree);
    LinuxSensorSource source(tree.Paths(), RootOnly);
    const auto reader = source.Open(c.sensor);
    // Read runs only when Open gave a reader, which keeps the two failures apart.
    Outcome got{reader != nullptr, reader ? reader->Read(1000) : std::nullopt};
    // Values are compared within 1e-9; the expected value is then copied in, so the comparison
    // below checks only existence and presence.
    if (got.value && c.outcome.value) {
      EXPECT_NEAR(*got.value, *c.outcome.value, 1e-9) << c.name;
      got.value = c.outcome.value;
    }
    EXPECT_EQ(got, c.outcome) << c.name;
  }
}

TEST(LinuxSensorFaults, LoadWithoutCpuListHasNoFullScale) {
  test::SensorTreeCopy tree("server");
  // The trailing comma leaves the CPU list unparsable, so load still opens but has no full scale.
  tree.Write("sys/devices/system/cpu/online", "0-1,\n");
  const auto reader = LinuxSensorSource(tree.Paths(), RootOnly).Open(Named(SensorKind::load1));
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->FullScale(), std::nullopt);
}

TEST(LinuxSensorFaults, AFileThatComesBackIsReadAgain) {
  test::SensorTreeCopy tree("laptop");
  LinuxSensorSource source(tree.Paths(), RootOnly);
  const auto reader = source.Open(Named(SensorKind::uptimeHours));
  ASSERT_NE(reader, nullptr);
  // The reader goes back to the file on every Read: unreadable, then missing, give no value, and
  // once rewritten it reads 7200 seconds as 2 hours.
  tree.MakeUnreadable("proc/uptime");
  EXPECT_EQ(reader->Read(0), std::nullopt);
  tree.Remove("proc/uptime");
  EXPECT_EQ(reader->Read(0), std::nullopt);
  std::ofstream(tree.Path("proc/uptime")) << "7200.00 1.00\n";
  EXPECT_EQ(reader->Read(0), 2.0);
}

}  // namespace
}  // namespace kesto
