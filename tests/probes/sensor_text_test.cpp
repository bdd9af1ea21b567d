// The texts the further sensors read from /proc and /sys, whole, garbled
// and cut short.
#include <gtest/gtest.h>

#include "probes/linux/sensor_text.h"
#include "support/temp_dir.h"

namespace kesto {
namespace {

// For each case the presence of a result must match first; ASSERT_EQ returns from this helper at
// the first mismatch, so later cases of that list go unchecked, and values are compared within
// 1e-9.
template <typename Parse>
void ExpectNumbers(const char* what, Parse parse,
                   std::initializer_list<std::pair<std::string_view, std::optional<double>>> cases) {
  for (const auto& [text, expected] : cases) {
    const std::optional<double> got = parse(text);
    ASSERT_EQ(got.has_value(), expected.has_value()) << what << " \"" << text << '"';
    if (got) {
      EXPECT_NEAR(*got, *expected, 1e-9) << what << " \"" << text << '"';
    }
  }
}

// Whitespace around the number and a CR before the newline are allowed and only the first line
// counts; a '+' sign, trailing junk, a value too large and an embedded NUL are refused. The NUL
// case is two literals because written as one, \0 followed by 00 would form a single octal escape.
TEST(SensorText, AttributeInteger) {
  ExpectNumbers("attribute",
                [](std::string_view t) -> std::optional<double> {
                  // Converts the integer result to double so the shared helper can compare it.
                  const auto v = proc::ParseAttributeInteger(t);
                  return v ? std::optional<double>(static_cast<double>(*v)) : std::nullopt;
                },
                {{"52000\n", 52000},
                 {"52000", 52000},
                 {"-5000\n", -5000},
                 {"  76 \n", 76},
                 {"76\r\n", 76},
                 {"1\nsecond line\n", 1},
                 {"", std::nullopt},
                 {"\n", std::nullopt},
                 {"52000 junk\n", std::nullopt},
                 {"seventy\n", std::nullopt},
                 {"+5\n", std::nullopt},
                 {"99999999999999999999\n", std::nullopt},
                 {std::string_view("52\0"
                                   "00\n",
                                   6),
                  std::nullopt}});
}

// Only digits with at most one dot that has digits on both sides are taken; a sign, exponent, inf,
// nan, a leading space and a 19-digit fraction are refused, while leading and trailing zeros are
// fine.
TEST(SensorText, Decimal) {
  ExpectNumbers("decimal", proc::ParseDecimal,
                {{"0.52", 0.52},
                 {"46709.47", 46709.47},
                 {"2599.998", 2599.998},
                 {"7", 7},
                 {"", std::nullopt},
                 {".5", std::nullopt},
                 {"5.", std::nullopt},
                 {"-1.0", std::nullopt},
                 {"1e3", std::nullopt},
                 {"inf", std::nullopt},
                 {"nan", std::nullopt},
                 {"1.2.3", std::nullopt},
                 {"0.1234567890123456789", std::nullopt},
                 {"00012.50", 12.5},
                 {" 1.5", std::nullopt}});
}

// The second argument picks the field, 0 to 2, among fields split by spaces or tabs.
TEST(SensorText, LoadAverage) {
  const std::string_view text = "0.52 0.61 0.58 2/1043 48211\n";
  EXPECT_EQ(proc::ParseLoadAverage(text, 0), 0.52);
  EXPECT_EQ(proc::ParseLoadAverage(text, 1), 0.61);
  EXPECT_EQ(proc::ParseLoadAverage(text, 2), 0.58);
  struct Case {
    const char* name;
    std::string_view text;
    std::optional<double> load1;
  } cases[] = {
      {"no trailing newline", "1.25 0.61 0.58 2/1043 48211", 1.25},
      {"empty", "", std::nullopt},
      {"cut inside the first field", "0.5", std::nullopt},
      {"cut after the third field: the first is whole", "0.52 0.61 0.58", 0.52},
      {"a letter in the field", "0.5x 0.61 0.58 2/1043 48211\n", std::nullopt},
      {"a negative field", "-0.52 0.61 0.58 2/1043 48211\n", std::nullopt},
      {"tabs between fields", "0.52\t0.61\t0.58\t2/1043\t48211\n", 0.52},
  };
  for (const Case& c : cases) EXPECT_EQ(proc::ParseLoadAverage(c.text, 0), c.load1) << c.name;
  // A garbled field spoils only itself: field 1 fails while field 2 of the same text still parses.
  EXPECT_EQ(proc::ParseLoadAverage("0.52 0.6x 0.58 2/1043 1\n", 1), std::nullopt);
  EXPECT_EQ(proc::ParseLoadAverage("0.52 0.6x 0.58 2/1043 1\n", 2), 0.58);
  // The same text gave field 0 above because a space follows it; field 2 ends the text, so it is
  // refused.
  EXPECT_EQ(proc::ParseLoadAverage("0.52 0.61 0.58", 2), std::nullopt) << "its last digits may be lost";
}

// As for the load average, the first field is taken only when something follows it.
TEST(SensorText, Uptime) {
  ExpectNumbers("uptime", proc::ParseUptimeSeconds,
                {{"93784.21 350211.87\n", 93784.21},
                 {"93784.21 350211.87", 93784.21},
                 {"93784.21", std::nullopt},  // cut: the digits may be lost
                 {"", std::nullopt},
                 {"abc def\n", std::nullopt}});
}

TEST(SensorText, CpuinfoMeanMHz) {
  EXPECT_NEAR(*proc::ParseCpuinfoMeanMHz(test::ReadFile(KESTO_FIXTURES "/sensors/server/proc/cpuinfo")), 2600.0, 1e-9);
  // The mean of 800.000 and 1200.500 is 1000.25; lines whose value does not parse, lack the colon
  // or are cut without a newline are left out, and with none left the result is nullopt.
  ExpectNumbers("cpuinfo", proc::ParseCpuinfoMeanMHz,
                {{"processor\t: 0\ncpu MHz\t\t: 800.000\nprocessor\t: 1\ncpu MHz\t\t: 1200.500\n", 1000.25},
                 {"processor\t: 0\nmodel name\t: ARMv8\n", std::nullopt},
                 {"", std::nullopt},
                 {"cpu MHz\t\t: 800.000\ncpu MHz\t\t: garbage\n", 800.0},
                 {"cpu MHz\t\t: 800.000\ncpu MHz\t\t: 1200", 800.0},  // the cut last line is left out
                 {"cpu MHz 800\n", std::nullopt},
                 {"cpu MHz\t\t: 800.000 extra\n", std::nullopt}});
}

TEST(SensorText, Diskstats) {
  std::vector<proc::DiskstatsRow> rows;
  const std::string desktop = test::ReadFile(KESTO_FIXTURES "/sensors/amd_desktop/proc/diskstats");
  proc::ParseDiskstats(desktop, rows);
  // Each call replaces the vector's contents: 7 rows here, then 3 and 2 below from the same
  // vector.
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[1].name, "sda");
  EXPECT_EQ(rows[1].sectorsRead, 1'200'000u);
  EXPECT_EQ(rows[1].sectorsWritten, 800'000u);
  EXPECT_EQ(rows[6].name, "dm-0");

  const std::string server = test::ReadFile(KESTO_FIXTURES "/sensors/server/proc/diskstats");
  proc::ParseDiskstats(server, rows);
  ASSERT_EQ(rows.size(), 3u) << "the 15-counter form of older kernels";
  EXPECT_EQ(rows[0].sectorsWritten, 432'325'840u);

  const std::vector<std::string> wholeDisks = {"sdb", "sda"};
  // With a list of names only those devices are kept, in the file's order rather than the list's:
  // sda comes first though the list names sdb first.
  proc::ParseDiskstats(desktop, rows, wholeDisks);
  ASSERT_EQ(rows.size(), 2u) << "only the devices asked for";
  EXPECT_EQ(rows[0].name, "sda");
  EXPECT_EQ(rows[0].sectorsRead, 1'200'000u);
  EXPECT_EQ(rows[1].name, "sdb");

  struct Case {
    const char* name;
    std::string text;
    std::size_t rows;
  } cases[] = {
      {"the 11-counter form before 4.18", "   8       0 sda 1 2 3 4 5 6 7 8 9 10 11\n", 1},
      {"ten counters", "   8       0 sda 1 2 3 4 5 6 7 8 9 10\n", 0},
      {"last line without its newline (cut)", "   8       0 sda 1 2 3 4 5 6 7 8 9 10 11", 0},
      {"a letter in a counter", "   8       0 sda 1 2 x 4 5 6 7 8 9 10 11\n", 0},
      {"a counter beyond 64 bits", "8 0 sda 1 2 18446744073709551616 4 5 6 7 8 9 10 11\n", 0},
      {"no name", "   8       0\n", 0},
      {"no minor", "   8 sda 1 2 3 4 5 6 7 8 9 10 11\n", 0},
      {"empty", "", 0},
      {"a good row after a bad one", "garbage\n8 0 sda 1 2 3 4 5 6 7 8 9 10 11\n", 1},
      {"a NUL inside", std::string("8 0 sda 1 2 3\0 4 5 6 7 8 9 10 11\n", 33), 0},
  };
  // A row needs at least 11 counters and a closing newline; a letter, a counter of 2^64 or more,
  // or a NUL (kept by the explicit length 33) refuses the row, and a bad line does not stop a good
  // one after it.
  for (const Case& c : cases) {
    proc::ParseDiskstats(c.text, rows);
    EXPECT_EQ(rows.size(), c.rows) << c.name;
  }
}

}  // namespace
}  // namespace kesto
