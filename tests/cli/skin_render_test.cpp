// kestomon --render-skin: the default skin with fixed values gives the
// committed picture pixel for pixel, and the window's shape is the picture's
// transparency.
#include <gtest/gtest.h>

#include "cli/run_program.h"
#include "cli/skin_render.h"
#include "support/temp_dir.h"
#include "support/ui_language_pin.h"

namespace kesto {
namespace {

const char* const kDefaultSkin = KESTO_SKINS "/default/default.xml";
const char* const kReference = KESTO_FIXTURES "/render/default.png";
// mem_usage=3072 with mem_total=8192 leaves mem_free to be derived as 8192 - 3072 = 5120, so all
// three memory figures are fixed.
const char* const kValues = "cpu=42,mem_usage=3072,mem_total=8192,swap=25,net_in=123.4,net_out=5";
// The same step count goes to the in-process render and to --steps, so both paths draw one picture
// that can be compared with one reference.
constexpr int kSteps = 5;

// The first differing pixel, or nothing.
std::string FirstDifference(const QImage& shown, const QImage& expected) {
  // Sizes are compared first, so the pixel loop below never reads past the edge of a smaller
  // image.
  if (shown.size() != expected.size())
    return "size " + std::to_string(shown.width()) + "x" + std::to_string(shown.height());
  // Scans row by row, so the reported pixel is the first difference in y-then-x order. An empty
  // result means the images are equal.
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if (shown.pixel(x, y) != expected.pixel(x, y))
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
  return {};
}

// Converted to ARGB32 so that pixel() carries alpha and can be compared with the rendered
// picture's transparency. A missing file gives a null image, which callers assert against.
QImage Reference() { return QImage(kReference).convertToFormat(QImage::Format_ARGB32); }

TEST(RenderSkin, TheDefaultSkinWithFixedValuesIsTheReferencePicture) {
  const QImage reference = Reference();
  ASSERT_FALSE(reference.isNull()) << kReference;

  // Renders in-process with the parsed value list, without starting the program.
  const cli::RenderResult rendered = cli::RenderSkin(kDefaultSkin, cli::ParseSkinValues(kValues), kSteps);
  EXPECT_EQ(rendered.meterProblem, "");
  EXPECT_EQ(FirstDifference(rendered.picture, reference), "") << "in-process";

  test::TempDir dir;
  const std::string out = dir.File("default.png");
  // The same render through the program binary. This also covers argument parsing and the PNG
  // written to and read back from disk.
  const auto run = test::RunProgram({"--render-skin", kDefaultSkin, "-o", QString::fromStdString(out), "--values",
                                     kValues, "--steps", QString::number(kSteps)});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const QImage written = QImage(QString::fromStdString(out)).convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(FirstDifference(written, reference), "") << "written by the program";
}

// The sensors skin on two machines: a laptop working hard on battery
// power, and a server with four cores and no temperature, battery or mains
// sensor, whose missing figures show as hidden meters and empty bars.
TEST(RenderSkin, TheSensorsSkinWithFixedValuesIsTheReferencePicture) {
  // Each name also picks its reference picture, at render/<name>.png.
  const struct {
    const char* name;
    const char* values;
  } machines[] = {
      {"sensors_laptop",
       "cpu=87,cpu0=95,cpu1=88,cpu2=97,cpu3=64,cpu4=91,cpu5=79,cpu6=100,cpu7=83,temp=91,battery=76,ac=1,"
       "disk_used:/=41,disk_read=1520.5,disk_write=233,load1=6.52,net_in=245.3,net_out=12.5"},
      {"sensors_server",
       "cpu=12,cpu0=20,cpu1=5,cpu2=14,cpu3=9,disk_used:/=63,disk_read=12.5,disk_write=803.2,load1=0.31,"
       "net_in=9876.5,net_out=4321"},
  };
  const std::string skin = KESTO_SKINS "/sensors/sensors.xml";
  for (const auto& machine : machines) {
    const std::string referencePath = std::string(KESTO_FIXTURES "/render/") + machine.name + ".png";
    const QImage reference = QImage(QString::fromStdString(referencePath)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(reference.isNull()) << referencePath;
    test::TempDir dir;
    const std::string out = dir.File("sensors.png");
    const auto run = test::RunProgram({"--render-skin", QString::fromStdString(skin), "-o", QString::fromStdString(out),
                                       "--values", machine.values, "--steps", QString::number(kSteps)});
    ASSERT_EQ(run.exitCode, 0) << machine.name << ": " << run.err;
    const QImage written = QImage(QString::fromStdString(out)).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(FirstDifference(written, reference), "") << machine.name;
  }
}

// A background pixel of exactly 255,0,255 must have alpha 0 in the reference, and every other
// pixel must have alpha 255. No partial transparency is allowed.
TEST(RenderSkin, SeeThroughExactlyWhereTheBackgroundHasTheKeyColour) {
  const QImage background = QImage(KESTO_SKINS "/default/background.bmp").convertToFormat(QImage::Format_RGB32);
  const QImage shown = Reference();
  ASSERT_EQ(shown.size(), background.size());
  int seeThrough = 0;
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      const bool key = background.pixel(x, y) == qRgb(255, 0, 255);
      ASSERT_EQ(qAlpha(shown.pixel(x, y)), key ? 0 : 255) << "pixel (" << x << ", " << y << ")";
      seeThrough += key;
    }
  }
  // Without at least one key pixel, the loop above would pass trivially.
  EXPECT_GT(seeThrough, 0) << "the default skin has a shape";
}

TEST(RenderSkin, TheValuesChangeThePicture) {
  // One step with only cpu given, and every other value left at 0.
  const QImage one = cli::RenderSkin(kDefaultSkin, cli::ParseSkinValues("cpu=1"), 1).picture;
  const QImage other = cli::RenderSkin(kDefaultSkin, cli::ParseSkinValues("cpu=99"), 1).picture;
  EXPECT_NE(FirstDifference(one, other), "");
  // A third render with the first values must match the first render, so differences come only
  // from the values.
  EXPECT_EQ(FirstDifference(one, cli::RenderSkin(kDefaultSkin, cli::ParseSkinValues("cpu=1"), 1).picture), "")
      << "the same values give the same picture";
}

TEST(RenderSkin, ASkinThatCannotBeLoadedThrowsTheGadgetsMessage) {
  // The Japanese loader messages below are compared word for word.
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  test::TempDir dir;
  dir.Write("broken.xml", "<skin><window background=\"gone.bmp\"/></skin>");
  // One line that once had the loader fill a 16777215 x 68 picture.
  dir.Write("wide.xml", R"(<graph type="line" data="cpu" left="0" top="0" right="2147483647" bottom="68"/>)");
  // For wide.xml, left 0 and right 2147483647 give a width of 2147483647, above the 16384-pixel
  // limit. The broken skin's picture is named by its full path beside the skin file.
  const std::pair<std::string, std::string> rows[] = {
      {"broken.xml", "ファイル " + dir.File("gone.bmp") + " は開けません"},
      {"wide.xml", "<graph> の大きさ 2147483647x68 は大きすぎます (一辺は 16384 ピクセルまで)"},
  };
  for (const auto& [skin, message] : rows) {
    try {
      // An empty value list is enough, since the failure comes from loading the skin.
      cli::RenderSkin(dir.File(skin), {}, 1);
      ADD_FAILURE() << skin << ": no error";
    } catch (const std::exception& error) {
      EXPECT_EQ(std::string(error.what()), message);
    }
  }
}

TEST(SkinValueList, NamesAndNumbersBecomeTheFiguresTheWidgetsShow) {
  // Memory figures are given in MB and stored in bytes. For example, 1234.5 becomes 1234 * MB + MB
  // / 2.
  constexpr std::int64_t MB = 1048576;
  const TSkinValues v =
      cli::ParseSkinValues(" CPU=42 , mem_free=1234.5,mem_total=4096,net_in=2.5,mail=3,sys=80").classic;
  EXPECT_EQ(v.Kernel.CPUUsage, 42);
  EXPECT_EQ(v.Memory.PhysicalFree, 1234 * MB + MB / 2);
  EXPECT_EQ(v.Memory.PhysicalTotal, 4096 * MB);
  EXPECT_DOUBLE_EQ(v.NetInSpeed, 2.5);
  EXPECT_DOUBLE_EQ(v.NetInPeak, 2.5) << "the peak is never below the speed";
  EXPECT_DOUBLE_EQ(v.NetOutPeak, 1.0) << "nor below 1";
  EXPECT_EQ(v.MailCount, 3);
  EXPECT_EQ(v.Resources.SystemResources, 80);
  EXPECT_EQ(v.Memory.SwapUsage, 0) << "values not given are 0";

  // With no mem_total, the total is free + used = 24 + 1000 = 1024 MB.
  const TSkinValues used = cli::ParseSkinValues("mem_usage=1000,mem_free=24").classic;
  EXPECT_EQ(used.Memory.PhysicalTotal, 1024 * MB) << "total = free + used";
  // With no mem_free, free is total - used = 400 - 100 = 300 MB.
  const TSkinValues onlyUsed = cli::ParseSkinValues("mem_usage=100,mem_total=400").classic;
  EXPECT_EQ(onlyUsed.Memory.PhysicalFree, 300 * MB);
}

TEST(SkinValueList, SensorsAreTakenByNameWithTheirArgumentAsWritten) {
  // Names are lower-cased up to the colon and the argument keeps its case. The sensors come back
  // in the order they were written.
  const cli::SkinValueList list =
      cli::ParseSkinValues("cpu=5,CPU3=80,Temp:Tctl=61.5,disk_used:/home/Me=40,net_out:eth0=12.5,load1=0.52,ac=1");
  EXPECT_EQ(list.classic.Kernel.CPUUsage, 5) << "\"cpu\" stays the total figure";
  const std::vector<std::pair<std::string, double>> expected = {
      {"cpu3", 80},           {"temp:Tctl", 61.5}, {"disk_used:/home/Me", 40},
      {"net_out:eth0", 12.5}, {"load1", 0.52},     {"ac", 1}};
  std::vector<std::pair<std::string, double>> shown;
  for (const auto& [name, value] : list.sensors) shown.emplace_back(SensorNameText(name), value);
  EXPECT_EQ(shown, expected);
}

// Duplicates are found whatever the letter case, as "temp=1,TEMP=2" shows. Sums must match
// exactly: 10 + 10 is not 30.
TEST(SkinValueList, WrongListsAreRefusedWithTheReason) {
  struct Row {
    const char* list;
    const char* error;
  } const rows[] = {
      {"cpu", "'cpu' is not NAME=VALUE"},
      {"speed=3", "unknown value name 'speed'"},
      {"cpu=1,cpu=2", "cpu is given twice"},
      {"cpu=4x", "'4x' is not a number (cpu)"},
      {"cpu=nan", "'nan' is not a number (cpu)"},
      {"cpu=101", "cpu must be a whole number from 0 to 100"},
      {"cpu=4.5", "cpu must be a whole number from 0 to 100"},
      {"mem_free=-1", "mem_free must be from 0 to 1e+09"},
      {"mem_free=10,mem_usage=10,mem_total=30", "mem_free and mem_usage must add up to mem_total"},
      {"mem_free=50,mem_total=30", "mem_free and mem_usage cannot exceed mem_total"},
      {"cpu0=101", "cpu0 must be a whole number from 0 to 100"},
      {"battery=-1", "battery must be from 0 to 100"},
      {"ac=2", "ac must be a whole number from 0 to 1"},
      {"temp=1,TEMP=2", "temp is given twice"},
      {"temp:=3", "unknown value name 'temp:'"},
      {"disk_used=3", "unknown value name 'disk_used'"},
      {"cpu2=x", "'x' is not a number (cpu2)"},
  };
  for (const Row& row : rows) {
    try {
      cli::ParseSkinValues(row.list);
      ADD_FAILURE() << row.list << ": no error";
    } catch (const cli::EValueList& error) {
      EXPECT_EQ(std::string(error.what()), row.error) << row.list;
    }
  }
}

}  // namespace
}  // namespace kesto
