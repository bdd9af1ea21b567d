// Which temperature stands for the CPU on the chips real machines have, and
// which file system a disk_used sensor asks about.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "probes/linux/sys_sensor_source.h"
#include "support/temp_dir.h"

namespace kesto {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;  // path under /sys, text

// A /sys holding only `files`; nothing else is there.
std::optional<double> Temperature(const Files& files, const std::string& label = {}) {
  // Each call builds its own temporary tree, so no case sees another's files. The file-system
  // function is null and the reading is taken at tick 0. "No reader" and "no value" both return
  // nullopt here.
  test::TempDir dir;
  for (const auto& [path, text] : files) dir.Write("sys/" + path, text);
  LinuxSensorSource source({dir.File("proc"), dir.File("sys")}, nullptr);
  const auto reader = source.Open(SensorName{SensorKind::temp, 0, label});
  if (!reader) return std::nullopt;
  return reader->Read(0);
}

// A millidegree figure of 0 writes no _input file, and an empty label or name writes no file, so a
// case can leave those out; sensors are written in the order given.
Files Chip(int number, const std::string& name, std::vector<std::tuple<int, std::string, int>> sensors) {
  const std::string folder = "class/hwmon/hwmon" + std::to_string(number) + "/";
  Files files;
  if (!name.empty()) files.emplace_back(folder + "name", name + "\n");
  for (const auto& [index, label, millidegrees] : sensors) {
    const std::string temp = folder + "temp" + std::to_string(index);
    if (millidegrees != 0) files.emplace_back(temp + "_input", std::to_string(millidegrees) + "\n");
    if (!label.empty()) files.emplace_back(temp + "_label", label + "\n");
  }
  return files;
}

Files Zone(int number, const std::string& type, int millidegrees) {
  const std::string folder = "class/thermal/thermal_zone" + std::to_string(number) + "/";
  return {{folder + "type", type + "\n"}, {folder + "temp", std::to_string(millidegrees) + "\n"}};
}

// Concatenates two file lists so a case can combine chips and zones.
Files operator+(Files a, const Files& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(CpuTemperature, ChipsAndZonesOfRealMachines) {
  // Figures are millidegrees divided by 1000. The cases fix the precedence: a coretemp package,
  // lowest package number first; then k10temp, taking Tctl before Tdie and an unlabelled input;
  // then CPU-type thermal zones in numeric order, so 9 comes before 10 although text order would
  // not. Chips without a name file and ACPI zones are never chosen.
  struct Case {
    const char* name;
    Files files;
    std::optional<double> degrees;
  } cases[] = {
      {"two sockets: the first package, whatever the chips' order",
       Chip(0, "coretemp", {{1, "Package id 1", 70000}, {2, "Core 0", 1000}}) +
           Chip(1, "coretemp", {{1, "Package id 0", 60000}}),
       60.0},
      {"a package of another number when there is no 0",
       Chip(0, "coretemp", {{2, "Core 0", 1000}, {1, "Package id 1", 70000}}), 70.0},
      {"coretemp without a package: a CPU zone",
       Chip(0, "coretemp", {{2, "Core 0", 1000}}) + Zone(0, "x86_pkg_temp", 45000), 45.0},
      {"Zen 1 tells Tctl and Tdie: Tctl", Chip(0, "k10temp", {{2, "Tdie", 40000}, {1, "Tctl", 60000}}), 60.0},
      {"only Tdie", Chip(0, "k10temp", {{2, "Tdie", 40000}, {3, "Tccd1", 39000}}), 40.0},
      {"k10temp of kernels that label nothing", Chip(0, "k10temp", {{1, "", 41500}}), 41.5},
      {"another chip before k10temp",
       Chip(0, "nvme", {{1, "Composite", 38000}}) + Chip(1, "k10temp", {{1, "Tctl", 55000}}), 55.0},
      {"coretemp before k10temp and zones",
       Zone(0, "x86_pkg_temp", 1000) + Chip(3, "coretemp", {{1, "Package id 0", 50000}}), 50.0},
      {"a label with a trailing blank", Chip(0, "k10temp", {{1, "Tctl ", 61000}}), 61.0},
      {"a label without its input", Chip(0, "k10temp", {{1, "Tctl", 0}}), std::nullopt},
      {"a chip without a name", Chip(0, "", {{1, "Tctl", 60000}}), std::nullopt},
      {"Raspberry Pi: cpu-thermal", Zone(0, "cpu-thermal", 48312), 48.312},
      {"the first CPU zone in number order",
       Zone(0, "acpitz", 27000) + Zone(2, "cpu", 47000) + Zone(10, "x86_pkg_temp", 1000), 47.0},
      {"zones numbered past 9 in number order", Zone(10, "x86_pkg_temp", 10000) + Zone(9, "cpu_thermal", 9000), 9.0},
      {"only an ACPI zone", Zone(0, "acpitz", 27000), std::nullopt},
      {"only other chips", Chip(0, "nvme", {{1, "Composite", 38000}}) + Chip(1, "amdgpu", {{1, "edge", 45000}}),
       std::nullopt},
      {"nothing at all", {}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Temperature(c.files), c.degrees) << c.name;
}

TEST(CpuTemperature, LabelsOnAnyChipInNumberOrder) {
  const Files files = Chip(10, "nvme", {{1, "Composite", 30000}}) + Chip(2, "nvme", {{1, "Composite", 40000}}) +
                      Chip(3, "drivetemp", {{1, "", 35000}}) + Zone(0, "cpu", 50000);
  // The requested label matches "Composite" whatever its case, and chips are searched by their
  // hwmon number.
  EXPECT_EQ(Temperature(files, "COMPOSITE"), 40.0) << "hwmon2 before hwmon10";
  EXPECT_EQ(Temperature(files, "cpu"), std::nullopt) << "a zone's type is no label";
  EXPECT_EQ(Temperature(files, "drivetemp"), std::nullopt) << "nor a chip's name";
}

TEST(DiskUsed, AsksTheFileSystemThroughTheSeam) {
  std::vector<std::string> asked;
  std::optional<FileSystemSpace> answer = FileSystemSpace{1000, 400, 350};
  // The seam gets the path and returns the space figures or nullopt; both Open and each Read ask
  // it again, which the changing answers below rely on.
  LinuxSensorSource source({"/nonexistent/proc", "/nonexistent/sys"}, [&](const std::string& path) {
    asked.push_back(path);
    return answer;
  });
  const auto open = [&](const char* path) { return source.Open(SensorName{SensorKind::diskUsed, 0, path}); };

  const auto home = open("/home");
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->FullScale(), 100.0);
  // The percentage is the first figure minus the second (600 used), over the used amount plus the
  // third (600 + 350 = 950), about 63.2.
  EXPECT_NEAR(home->Read(0).value_or(-1), 600.0 / 950.0 * 100.0, 1e-9);
  answer = FileSystemSpace{0, 0, 0};
  // All zeros would be 0 over 0, so no value is given.
  EXPECT_EQ(home->Read(0), std::nullopt) << "no blocks";
  answer = FileSystemSpace{1000, 1000, 950};
  EXPECT_EQ(home->Read(0), 0.0) << "all free";
  answer = FileSystemSpace{1000, 50, 0};
  EXPECT_EQ(home->Read(0), 100.0) << "full up to the reserved blocks";
  answer = std::nullopt;
  EXPECT_EQ(home->Read(0), std::nullopt) << "unmounted since";
  EXPECT_EQ(open("/media/usb"), nullptr) << "nothing there at the start";

  answer = FileSystemSpace{1000, 400, 350};
  asked.clear();
  // A relative path is refused before the seam is called, while an empty one asks about /.
  EXPECT_EQ(open("home"), nullptr) << "a relative path";
  EXPECT_TRUE(asked.empty());
  EXPECT_NE(open(""), nullptr);
  EXPECT_EQ(asked, std::vector<std::string>{"/"}) << "no path is the root";

  // Without a seam, a disk_used sensor cannot be opened at all.
  EXPECT_EQ(LinuxSensorSource({}, nullptr).Open(SensorName{SensorKind::diskUsed, 0, "/"}), nullptr) << "no seam";
}

}  // namespace
}  // namespace kesto
