// A skin's widgets showing sensors: what they are given from a sensor's
// value and full scale, and what a sensor the machine lacks shows (the
// skin's empty value: a hidden meter, an empty gauge, a graph at 0).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "skinning/skin_loader.h"
#include "support/temp_dir.h"

namespace kesto {
namespace {

// A sensor with no reading; every widget must treat it as missing: a hidden meter, and a gauge or
// graph position of 0.
constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();

TEST(SensorValues, GaugesAndGraphsShowTheShareOfTheFullScale) {
  struct Row {
    double value;
    double fullScale;
    std::int32_t position;
  } const rows[] = {
      {52.0, 100.0, 52},   {52.5, 100.0, 52},    {53.5, 100.0, 54},  // halves to even, as the classic figures
      {0.52, 2.0, 26},     {3400.0, 4200.0, 81}, {120.0, 1.0, 100},  // clamped at full
      {-5.0, 100.0, 0},    {kUnknown, 100.0, 0}, {10.0, 0.0, 0},     // no scale: empty
      {10.0, kUnknown, 0},
  };
  for (const Row& row : rows) {
    // Slot 0 is left default so the row sits in the second slot, which code kSensorCode + 1
    // addresses, as codes index Sensors from kSensorCode.
    const TSensorValue sensors[] = {{}, {row.value, row.fullScale}};
    TSkinValues values;
    values.Sensors = sensors;
    EXPECT_EQ(GaugePosition(kSensorCode + 1, values), row.position) << row.value << " of " << row.fullScale;
    EXPECT_EQ(GraphPosition(kSensorCode + 1, values), row.position) << row.value << " of " << row.fullScale;
    // A meter gets the raw value, unscaled and unclamped, so 120 and -5 come back as given; NaN is
    // skipped because it never compares equal.
    if (!std::isnan(row.value)) {
      EXPECT_EQ(MeterValue(kSensorCode + 1, values), row.value);
    }
  }
}

// A code past the end of Sensors reads as unknown, however far past: NaN for a meter, 0 for a
// gauge.
TEST(SensorValues, ASlotBeyondTheValuesIsUnknown) {
  const TSensorValue one[] = {{40.0, 100.0}};
  TSkinValues values;
  values.Sensors = one;
  EXPECT_EQ(MeterValue(kSensorCode, values), 40.0);
  EXPECT_TRUE(std::isnan(MeterValue(kSensorCode + 1, values)));
  EXPECT_EQ(GaugePosition(kSensorCode + 1, values), 0);
  EXPECT_EQ(GaugePosition(kSensorCode + 5000, values), 0);
}

// Loads get two decimals, uptime and disk or network rates one, the other kinds none; a suffix
// after a colon or a trailing digit keeps the format of its kind.
TEST(SensorValues, EachKindHasTheMeterFormatItsFigureNeeds) {
  struct Row {
    const char* word;
    const char* format;
  } const rows[] = {
      {"cpu", "0"},        {"net_in", "0.00"},   {"mail", "0"},         {"cpu3", "0"},           {"temp", "0"},
      {"freq", "0"},       {"battery", "0"},     {"disk_used:/", "0"},  {"load1", "0.00"},       {"load15", "0.00"},
      {"uptime_h", "0.0"}, {"disk_read", "0.0"}, {"disk_write", "0.0"}, {"net_out:eth0", "0.0"}, {"procs", "0"},
  };
  for (const Row& row : rows) {
    const auto word = ParseDataWord(row.word);
    ASSERT_TRUE(word) << row.word;
    EXPECT_EQ(DefaultMeterFormat(*word), row.format) << row.word;
  }
}

// A skin folder with the digit glyphs, loaded into a window nobody sees.
struct SensorSkin : ::testing::Test {
  test::TempDir dir;
  TScratchSkin skin{4096};

  // The pictures are written first because the loader opens them as it builds each widget: the
  // digits 0-9 and dot for meters, a 50-pixel bar for bar graphs.
  void Load(const std::string& elements) {
    for (char d = '0'; d <= '9'; ++d) Picture(std::string(1, d) + ".bmp", 4, 6);
    Picture("dot.bmp", 4, 6);
    Picture("bar.bmp", 50, 6);
    const std::string path = dir.Write("skin.xml", "<skin>\n" + elements + "</skin>\n");
    TSkinLoader(skin.Target()).Read(path);
  }
  void Picture(const std::string& name, int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    ASSERT_TRUE(image.save(QString::fromStdString(dir.File(name)), "BMP"));
  }
};

// Sensor words match without regard to case ("Battery", "TEMP"), but the part after the colon
// keeps its case; slots follow first appearance, so temp is kSensorCode, battery +1 and
// disk_used:/Home +2, while cpu is no sensor and keeps its own tag dsCpu.
TEST_F(SensorSkin, EachSensorHasOneSlotShownByEveryWidgetOfIt) {
  Load(R"(  <meter data="temp" left="0" top="0"/>
  <meter data="Battery" left="0" top="10"/>
  <graph type="bar" data="TEMP" left="0" top="20" barimage="bar.bmp"/>
  <graph type="line" data="disk_used:/Home" left="0" top="30" right="40" bottom="50"/>
  <meter data="cpu" left="0" top="60"/>
)");
  std::vector<std::string> names;
  for (const SensorName& name : skin.sensors) names.push_back(SensorNameText(name));
  EXPECT_EQ(names, (std::vector<std::string>{"temp", "battery", "disk_used:/Home"}));
  ASSERT_EQ(skin.widgets.Meters.size(), 3u);
  EXPECT_EQ(skin.widgets.Meters[0]->Tag, kSensorCode);
  EXPECT_EQ(skin.widgets.Meters[1]->Tag, kSensorCode + 1);
  EXPECT_EQ(skin.widgets.Meters[2]->Tag, dsCpu);
  ASSERT_EQ(skin.widgets.Bars.size(), 1u);
  EXPECT_EQ(skin.widgets.Bars[0]->Tag, kSensorCode) << "the same sensor, the same slot";
  EXPECT_EQ(skin.widgets.Bars[0]->Max(), 100);
  ASSERT_EQ(skin.widgets.Graphs.size(), 1u);
  EXPECT_EQ(skin.widgets.Graphs[0]->Tag, kSensorCode + 2);
}

TEST_F(SensorSkin, AMissingSensorShowsTheSkinsEmptyValue) {
  Load(R"(  <meter data="temp" left="0" top="0"/>
  <meter data="load1" left="0" top="10"/>
  <graph type="bar" data="temp" left="0" top="20" barimage="bar.bmp"/>
)");
  // Both slots start default-constructed, and slot 0 (temp) is left so, which the widgets must
  // show as missing.
  std::vector<TSensorValue> sensors(2);
  sensors[1] = {0.52, 2.0};  // a load, and no thermometer
  TSkinValues values;
  // The later steps change sensors and update with these same values, so they rely on
  // values.Sensors seeing those changes.
  values.Sensors = sensors;
  UpdateMeters(skin.widgets.Meters, skin.glyphs.get(), values);
  UpdateBarsAndGraphs(skin.widgets.Bars, skin.widgets.Graphs, values);
  EXPECT_TRUE(skin.widgets.Meters[0]->isHidden());
  EXPECT_FALSE(skin.widgets.Meters[1]->isHidden());
  EXPECT_EQ(skin.widgets.Meters[1]->ShownText, "0.52");
  EXPECT_EQ(skin.widgets.Bars[0]->Position(), 0);

  sensors[0] = {61.0, 100.0};  // the thermometer answers
  UpdateMeters(skin.widgets.Meters, skin.glyphs.get(), values);
  UpdateBarsAndGraphs(skin.widgets.Bars, skin.widgets.Graphs, values);
  EXPECT_FALSE(skin.widgets.Meters[0]->isHidden());
  EXPECT_EQ(skin.widgets.Meters[0]->ShownText, "61");
  EXPECT_EQ(skin.widgets.Bars[0]->Position(), 61);

  sensors[0].value = kUnknown;  // and stops answering
  UpdateMeters(skin.widgets.Meters, skin.glyphs.get(), values);
  EXPECT_TRUE(skin.widgets.Meters[0]->isHidden());
}

// An empty suffix, an extra digit and a suffix that is no path each build no widget and take no
// slot, and the load raises no error, since Load does not catch one.
TEST_F(SensorSkin, UnknownSensorWordsBuildNothing) {
  Load(R"(  <meter data="temp:" left="0" top="0"/>
  <meter data="cpu01" left="0" top="10"/>
  <graph type="bar" data="disk_used:relative" left="0" top="20" barimage="bar.bmp"/>
)");
  EXPECT_TRUE(skin.widgets.Meters.empty());
  EXPECT_TRUE(skin.widgets.Bars.empty());
  EXPECT_TRUE(skin.sensors.empty());
}

}  // namespace
}  // namespace kesto
