// The sensors' names as skins and the settings file write them: the word in
// any letter case, the argument kept as written, and every malformed name
// refused, so that --check-skin and the loader agree on them.
#include "probes/sensor_name.h"

#include <gtest/gtest.h>

namespace kesto {
namespace {

// Each row gives a written name and its canonical text, or nullptr where it must be refused; the
// rows show the word's case folded and the argument's kept, cpu indices up to 4095 without leading
// zeros, disk_used needing an argument starting with '/', battery taking none, and interface names
// refused for '/', a space, "..", or 16 characters.
TEST(SensorName, WordsAreReadInAnyCaseAndArgumentsAsWritten) {
  struct Row {
    const char* written;
    const char* canonical;  // nullptr: no sensor
  } const rows[] = {
      {"cpu0", "cpu0"},
      {"CPU15", "cpu15"},
      {"cpu4095", "cpu4095"},
      {"cpu4096", nullptr},
      {"cpu007", nullptr},
      {"cpu-1", nullptr},
      {"cpu", nullptr},  // the total figure: a classic source, not a sensor
      {"cpu1:x", nullptr},
      {"Freq", "freq"},
      {"temp", "temp"},
      {"TEMP:Package id 0", "temp:Package id 0"},
      {"temp:", nullptr},
      {"battery", "battery"},
      {"battery:BAT0", nullptr},
      {"ac", "ac"},
      {"disk_used:/", "disk_used:/"},
      {"Disk_Used:/home/Alice", "disk_used:/home/Alice"},
      {"disk_used:/a=b", "disk_used:/a=b"},
      {"disk_used", nullptr},
      {"disk_used:", nullptr},
      {"disk_used:home", nullptr},
      {"disk_read", "disk_read"},
      {"disk_write", "disk_write"},
      {"load1", "load1"},
      {"load5", "load5"},
      {"load15", "load15"},
      {"load2", nullptr},
      {"procs", "procs"},
      {"uptime_h", "uptime_h"},
      {"uptime", nullptr},
      {"net_in:eth0", "net_in:eth0"},
      {"NET_OUT:wlp3s0", "net_out:wlp3s0"},
      {"net_in:enp0s31f6.100", "net_in:enp0s31f6.100"},
      {"net_in", nullptr},  // the chosen interface: a classic source
      {"net_in:", nullptr},
      {"net_in:a/b", nullptr},
      {"net_in:a b", nullptr},
      {"net_in:..", nullptr},
      {"net_in:sixteen_letters_", nullptr},
      {"  load1  ", "load1"},
      {"", nullptr},
      {"mem_free", nullptr},
  };
  for (const Row& row : rows) {
    const auto name = ParseSensorName(row.written);
    // A refused name must yield an empty optional; the row's text is printed on failure to say
    // which.
    if (row.canonical == nullptr) {
      EXPECT_FALSE(name.has_value()) << row.written;
      continue;
    }
    ASSERT_TRUE(name.has_value()) << row.written;
    EXPECT_EQ(SensorNameText(*name), row.canonical) << row.written;
    // Formatting then parsing must give an equal name, so the canonical text can be stored and
    // read back unchanged.
    EXPECT_EQ(ParseSensorName(SensorNameText(*name)), name) << "the canonical text reads back: " << row.written;
  }
}

TEST(SensorName, ArgumentsWithControlCharactersOrBeyondTheLimitAreRefused) {
  EXPECT_FALSE(ParseSensorName(std::string("temp:a\nb")));
  EXPECT_FALSE(ParseSensorName(std::string("disk_used:/a\x7f")));
  // The explicit length 13 keeps the NUL and the 'x' after it, which a char pointer would cut at
  // the NUL.
  EXPECT_FALSE(ParseSensorName(std::string("disk_used:/\0x", 13)));
  // longest is exactly kMaxSensorArgument characters, '/' plus kMaxSensorArgument − 1 letters; one
  // letter more is refused.
  const std::string longest = "/" + std::string(kMaxSensorArgument - 1, 'a');
  EXPECT_TRUE(ParseSensorName("disk_used:" + longest));
  EXPECT_FALSE(ParseSensorName("disk_used:" + longest + "a"));
}

// Core usage and battery top out at 100 and ac at 1; freq, load and disk rates have none, so the
// board falls back to the highest reading seen.
TEST(SensorName, OnlyKindsWithANaturalTopHaveAFullScaleOfTheirOwn) {
  EXPECT_EQ(NaturalFullScale(SensorKind::cpuCore), 100.0);
  EXPECT_EQ(NaturalFullScale(SensorKind::battery), 100.0);
  EXPECT_EQ(NaturalFullScale(SensorKind::ac), 1.0);
  EXPECT_EQ(NaturalFullScale(SensorKind::freq), std::nullopt);
  EXPECT_EQ(NaturalFullScale(SensorKind::load1), std::nullopt);
  EXPECT_EQ(NaturalFullScale(SensorKind::diskRead), std::nullopt);
}

}  // namespace
}  // namespace kesto
