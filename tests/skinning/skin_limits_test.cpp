// Numbers and sizes from a hostile skin: extreme values never overflow, and
// no skin, alone or by repeating elements, makes the program allocate more
// than the limits of skin_limits.h. The tests refuse such skins without
// allocating their sizes, so they stay small under ASan.
#include "skinning/skin_limits.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "skinning/line_graph.h"
#include "skinning/meter_image.h"
#include "skinning/progress_bar.h"
#include "skinning/skin_loader.h"
#include "support/temp_dir.h"
#include "support/ui_language_pin.h"

namespace kesto {
namespace {

struct SkinLimits : ::testing::Test {
  test::TempDir dir;
  std::unique_ptr<TScratchSkin> skin;

  void Bitmap(const std::string& name, int w, int h, QColor color = Qt::white) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    ASSERT_TRUE(image.save(QString::fromStdString(dir.File(name)), "BMP"));
  }
  // The 54-byte header of a 24-bit bitmap of w x h, without its pixels.
  void BitmapHeader(const std::string& name, int w, int h) {
    // Only the header is written, so the loader must refuse by the declared size alone; the fields
    // follow the BMP layout: file size at 2, pixel offset at 10, info header size 40 at 14, width
    // at 18, height at 22, one plane at 26, 24 bits at 28.
    std::string bytes(54, '\0');
    const auto put32 = [&bytes](std::size_t at, std::uint32_t v) {
      // Little-endian, as BMP stores its fields.
      for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, 54 + 3u * w * h);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(w));
    put32(22, static_cast<std::uint32_t>(h));
    bytes[26] = 1;
    bytes[28] = 24;
    std::ofstream(dir.File(name), std::ios::binary) << bytes;
  }
  void Digits() {
    for (char d = '0'; d <= '9'; ++d) Bitmap(std::string(1, d) + ".bmp", 6, 8);
  }
  // Each call starts a fresh window, so after a refusal it holds only what was built before it.
  std::string Load(const std::string& xml) {
    skin = std::make_unique<TScratchSkin>(4096);
    try {
      TSkinLoader(skin->Target()).Read(dir.Write("skin.xml", xml));
    } catch (const ESkinError& error) {
      return error.what();
    }
    return {};
  }
  // CPU alternates 60, 40, 60 so the graphs draw changing values; memory is 4 GiB with 1 GiB free.
  void Refresh(int times = 3) {
    TSkinValues values;
    values.Kernel.CPUUsage = 60;
    values.Memory.PhysicalTotal = 4096LL << 20;
    values.Memory.PhysicalFree = 1024LL << 20;
    for (int i = 0; i < times; ++i) {
      UpdateMeters(skin->widgets.Meters, skin->glyphs.get(), values);
      UpdateBarsAndGraphs(skin->widgets.Bars, skin->widgets.Graphs, values);
      values.Kernel.CPUUsage = 100 - values.Kernel.CPUUsage;
    }
  }
};

// Each positive size here exceeds the 40x30 graph, so each must draw the same bitmap as 100000;
// the negative ones are only loaded and drawn.
TEST_F(SkinLimits, ExtremeGridSizesDrawAsAnyGridLargerThanTheGraph) {
  // The sanitizers stop the test at a signed overflow.
  QImage reference;
  for (const char* size : {"100000", "2147483646", "2147483647", "-2147483648", "-2147483647"}) {
    EXPECT_EQ(
        Load(std::string(R"(<graph type="line" data="cpu" left="0" top="0" right="40" bottom="30" gridcolor="00FF00"
                                  gridsize=")") +
             size + "\"/>"),
        "")
        << size;
    ASSERT_EQ(skin->widgets.Graphs.size(), 1u);
    Refresh();
    const QImage& shown = skin->widgets.Graphs[0]->GraphBitmap();
    if (reference.isNull()) {
      reference = shown;
    } else if (std::string(size).front() != '-') {
      EXPECT_EQ(shown, reference) << size;
    }
  }
}

// Every coordinate is clamped to plus or minus kMaxSkinPosition while sizes taken from a pair of
// edges are kept: the area graph spans 2147483640..2147483647 by 2147483600..2147483647, so it is
// 7x47 at (far, far), and the button is 1x1.
TEST_F(SkinLimits, ExtremePlacesArePulledInAndNeverOverflow) {
  Digits();
  Bitmap("bar.bmp", 10, 4);
  EXPECT_EQ(Load(R"(<skin>
      <graph type="bar" data="cpu" left="-2147483648" top="2147483647" barimage="bar.bmp"/>
      <graph type="bar" data="swap" left="2147483647" top="-2147483648"/>
      <meter data="cpu" left="2147483647" top="2147483647"/>
      <meter data="cpu" top="-2147483648" right="2147483647"/>
      <meter data="cpu" top="0" center="2147483647"/>
      <graph type="area" data="cpu" left="2147483640" top="2147483600" right="2147483647" bottom="2147483647"/>
      <button left="2147483646" top="-2147483648" right="2147483647" bottom="-2147483647"/></skin>)"),
            "");
  Refresh();
  const int far = kMaxSkinPosition;
  EXPECT_EQ(skin->widgets.Bars[0]->pos(), QPoint(-far, far));
  EXPECT_EQ(skin->widgets.Bars[1]->pos(), QPoint(far, -far));
  EXPECT_EQ(skin->widgets.Meters[0]->pos(), QPoint(far, far));
  // QRect::right() is the last column inside, hence the + 1.
  EXPECT_EQ(skin->widgets.Meters[1]->geometry().right() + 1, far) << "right-aligned at the pulled-in edge";
  EXPECT_EQ(skin->widgets.Graphs[0]->geometry(), QRect(far, far, 7, 47));
  EXPECT_EQ(skin->widgets.Buttons[0]->geometry(), QRect(far, -far, 1, 1));
}

// A background all of the key colour would leave an empty shape, so it is refused; a single other
// pixel at (5, 5) is enough.
TEST_F(SkinLimits, AWindowOfNothingButTheKeyColourIsAnError) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  Bitmap("key.bmp", 20, 10, QColor(255, 0, 255));
  QImage one(20, 10, QImage::Format_RGB32);
  one.fill(QColor(255, 0, 255));
  one.setPixel(5, 5, qRgb(1, 2, 3));
  ASSERT_TRUE(one.save(QString::fromStdString(dir.File("dot.bmp")), "BMP"));
  EXPECT_EQ(Load(R"(<window background="key.bmp" transparentcolor="FF00FF"/>)"),
            "背景 " + dir.File("key.bmp") + " はすべて透明色です");
  EXPECT_EQ(Load(R"(<window background="dot.bmp" transparentcolor="FF00FF"/>)"), "") << "one pixel is a window";
}

// Sizes are computed without 32-bit wrap: -2147483648..2147483647 is 4294967295 wide. A side of
// 16385 is refused for its length, while 16384x16384 has legal sides but exceeds the pixel total;
// both bitmaps are refused from their headers.
TEST_F(SkinLimits, AWidgetOrPictureBeyondTheLimitsIsAnErrorAndIsNotMade) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  BitmapHeader("wide.bmp", 16385, 1);
  BitmapHeader("huge.bmp", 16384, 16384);
  const std::string side = " は大きすぎます (一辺は 16384 ピクセルまで)";
  const std::string budget = " でスキンの画素数が上限の 67108864 を超えます";
  const struct {
    std::string xml;
    std::string message;
  } cases[] = {
      {R"(<graph type="line" data="cpu" left="0" top="0" right="2147483647" bottom="68"/>)",
       "<graph> の大きさ 2147483647x68" + side},
      {R"(<graph type="area" data="cpu" left="-2147483648" top="0" right="2147483647" bottom="1"/>)",
       "<graph> の大きさ 4294967295x1" + side},
      {R"(<graph type="line" data="cpu" left="0" top="10" right="1" bottom="16395"/>)",
       "<graph> の大きさ 1x16385" + side},
      {R"(<button left="0" top="0" right="16385" bottom="1"/>)", "<button> の大きさ 16385x1" + side},
      {R"(<button left="0" top="0" right="16384" bottom="16384"/>)", "<button> (16384x16384)" + budget},
      {R"(<window background="wide.bmp"/>)", "ファイル " + dir.File("wide.bmp") + " の大きさ 16385x1" + side},
      {R"(<graph type="bar" data="cpu" left="0" top="0" barimage="huge.bmp"/>)",
       "ファイル " + dir.File("huge.bmp") + " (16384x16384)" + budget},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Load(c.xml), c.message) << c.xml;
    EXPECT_TRUE(skin->widgets.Graphs.empty()) << c.xml;
    EXPECT_TRUE(skin->widgets.Buttons.empty()) << c.xml;
  }
  // Up to the limits a skin loads as before.
  EXPECT_EQ(Load(R"(<button left="0" top="0" right="16384" bottom="1"/>)"), "");
}

// Each button takes 1000000 pixels, so 67 fit into 67108864 and the 68th is refused, leaving the
// 67 already made.
TEST_F(SkinLimits, RepeatedLargeElementsMeetTheBudget) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  std::string xml = "<skin>";
  for (int i = 0; i < 1000; ++i) xml += R"(<button left="0" top="0" right="1000" bottom="1000"/>)";
  xml += "</skin>";
  EXPECT_EQ(Load(xml), "<button> (1000x1000) でスキンの画素数が上限の 67108864 を超えます");
  EXPECT_EQ(skin->widgets.Buttons.size(), std::size_t{kMaxSkinPixels / 1000000});
}

// The 200 format cells are cut to kMaxMeterCells, each 6 pixels wide like the digit glyphs.
TEST_F(SkinLimits, AMeterShowsAtMostItsCells) {
  Digits();
  EXPECT_EQ(Load(R"(<meter data="cpu" left="0" top="0" format=")" + std::string(200, '0') + R"("/>)"), "");
  Refresh(1);
  EXPECT_EQ(skin->widgets.Meters[0]->width(), kMaxMeterCells * 6);
}

// kMaxSkinSide x (kMaxSkinPixels / kMaxSkinSide - 1) leaves exactly one row of kMaxSkinSide: with
// 16384 and 67108864 that takes 4095 rows and leaves 16384.
TEST(SkinBudget, TakesUntilTheTotalAndRefusesWithoutTaking) {
  TSkinBudget budget;
  budget.Take("a", kMaxSkinSide, kMaxSkinPixels / kMaxSkinSide - 1);
  EXPECT_EQ(budget.Left(), kMaxSkinSide);
  // Two rows need more than the one left: refused and counted, with nothing taken, since the later
  // take of one row still fits.
  EXPECT_THROW(budget.Take("b", kMaxSkinSide, 2), ESkinError);
  EXPECT_EQ(budget.TotalRefusals(), 1);
  // A side over the limit is refused before the total is looked at.
  EXPECT_THROW(budget.Take("c", kMaxSkinSide + 1, 0), ESkinError);
  EXPECT_EQ(budget.TotalRefusals(), 1) << "a side too long is no refusal of the total";
  budget.Take("d", kMaxSkinSide, 1);
  EXPECT_EQ(budget.Left(), 0);
  // Taking 0 pixels succeeds even with nothing left.
  budget.Take("e", 0, 5);
}

}  // namespace
}  // namespace kesto
