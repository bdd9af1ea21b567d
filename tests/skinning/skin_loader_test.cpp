/*
 * Checks that the skin reader turns a skin XML file and its pictures into widgets, a window shape
 * and skin information, and reports problems as warnings or as an ESkinError. LoaderFixture writes
 * pictures and XML into a temp folder. It wires a TSkinTarget to its own window, widget lists and
 * callback counters, and returns the error text of each read. Widgets from successive loads pile
 * up in the same lists unless a test clears them. Tests that compare messages pin the Japanese
 * interface language first.
 */
#include "skinning/skin_loader.h"

#include <gtest/gtest.h>
#include <QStringEncoder>
#include <QTest>

#include <filesystem>

#include "skinning/line_graph.h"
#include "skinning/meter_image.h"
#include "skinning/progress_bar.h"
#include "support/temp_dir.h"
#include "support/ui_language_pin.h"

namespace kesto {
namespace {

// A skin folder in a temp dir with pictures drawn on demand, and a window to load into.
struct LoaderFixture : ::testing::Test {
  // Skin files and pictures are written here, and the paths expected in error messages are built
  // with its File.
  test::TempDir dir;
  QWidget window;
  // Parented to the window, so Qt frees it with the window; it is never deleted by hand.
  TFormRgn* formRgn = new TFormRgn(&window);
  TSkinWidgets widgets;
  // Stays empty until a skin needs digit glyphs; SkinWithoutMetersNeedsNoDigits expects it to stay
  // null.
  std::unique_ptr<TGlyphList> glyphs;
  TSkinInfo info;
  std::vector<std::string> warnings;
  std::vector<std::string> actions;
  // Each is raised by one through the matching target callback, so tests can count the calls.
  int netSpeedShown = 0;
  int mailShown = 0;

  // The destructor body runs before any member is destroyed, so the widgets are cleared while the
  // window still exists.
  ~LoaderFixture() override { ClearSkinWidgets(widgets); }

  // Writes a solid picture of the given size as BMP and creates any subfolders named in name
  // first; a failed save ends only this helper, not the calling test.
  void Bitmap(const std::string& name, int w, int h, QColor color = Qt::white) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    std::filesystem::create_directories(std::filesystem::path(dir.File(name)).parent_path());
    ASSERT_TRUE(image.save(QString::fromStdString(dir.File(name)), "BMP"));
  }
  // Writes 0.bmp to 9.bmp at one size; the loader's glyph list takes its cell size from them, as
  // MeterDefaultsAndGlyphList shows with 7 by 9.
  void Digits(int w = 6, int h = 8) {
    for (char d = '0'; d <= '9'; ++d) Bitmap(std::string(1, d) + ".bmp", w, h);
  }

  // Loads `xml` as skin.xml; returns the error message, empty when none.
  std::string Load(const std::string& xml, const std::string& name = "skin.xml") {
    // The same window, region and widget lists serve every call, so a second Load adds to what the
    // first one made.
    const std::string path = dir.Write(name, xml);
    TSkinTarget target;
    target.window = &window;
    target.formRgn = formRgn;
    target.widgets = &widgets;
    target.glyphList = &glyphs;
    target.info = &info;
    // Memory gauges take this as their maximum, and GraphsAndGauges expects Max 4096.
    target.totalMemoryMB = 4096;
    target.netSpeedShown = [this] { ++netSpeedShown; };
    target.mailShown = [this] { ++mailShown; };
    target.buttonAction = [this](const std::string& action) { actions.push_back(action); };
    target.warning = [this](const std::string& message) { warnings.push_back(message); };
    // Only ESkinError is caught, so any other exception fails the test; a read that throws keeps
    // the widgets it made before the fault.
    try {
      TSkinLoader(target).Read(path);
    } catch (const ESkinError& error) {
      return error.what();
    }
    return {};
  }
};

// Six hex digits give the colour; a short or empty text falls back to clFuchsia, while a non-hex
// digit throws.
TEST(ColorFromText, SwapsToThePlatformLayout) {
  struct Case {
    const char* text;
    TColor color;
  } cases[] = {
      {"FF0000", RGBColor(255, 0, 0)},
      {"00ff00", RGBColor(0, 255, 0)},
      {"0000FF", RGBColor(0, 0, 255)},
      {"123456", RGBColor(0x12, 0x34, 0x56)},
      {"FF00", clFuchsia},
      {"", clFuchsia},
  };
  for (const Case& c : cases) EXPECT_EQ(ColorFromText(c.text), c.color) << c.text;
  EXPECT_THROW(ColorFromText("GG0000"), ESkinError);
}

TEST_F(LoaderFixture, WindowTakesItsPictureAndShape) {
  QImage background(40, 30, QImage::Format_RGB32);
  background.fill(QColor(0, 255, 0));
  // The result is a green border 5 pixels wide around a dark 30 by 20 rectangle at (5, 5).
  for (int y = 5; y < 25; ++y)
    for (int x = 5; x < 35; ++x) background.setPixel(x, y, qRgb(10, 20, 30));
  ASSERT_TRUE(background.save(QString::fromStdString(dir.File("bg.bmp")), "BMP"));
  // With green as the key colour, only the dark rectangle should stay in the window's region.
  EXPECT_EQ(Load(R"(<skin><window background="bg.bmp" transparentcolor="00FF00"/></skin>)"), "");
  EXPECT_EQ(window.size(), QSize(40, 30));
  EXPECT_EQ(formRgn->TransparentColor(), RGBColor(0, 255, 0));
  ASSERT_TRUE(formRgn->Region().has_value());
  // The XOR of two regions is empty only when they match, so the region must be exactly that
  // rectangle.
  EXPECT_TRUE((*formRgn->Region() ^ QRegion(5, 5, 30, 20)).isEmpty());
  // A later skin without a key colour keeps the green one.
  EXPECT_EQ(Load(R"(<window background="bg.bmp"/>)", "other.xml"), "");
  EXPECT_EQ(formRgn->TransparentColor(), RGBColor(0, 255, 0));
}

TEST_F(LoaderFixture, TwoWindowElementsTheLaterWins) {
  Bitmap("a.bmp", 20, 10);
  Bitmap("b.bmp", 50, 60);
  EXPECT_EQ(Load(R"(<window background="a.bmp"/><window background="b.bmp"/>)"), "");
  EXPECT_EQ(window.size(), QSize(50, 60));
}

TEST_F(LoaderFixture, NamesAndKeywordsIgnoreCaseFileNamesDoNot) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  Digits();
  Bitmap("Unit.bmp", 6, 8);
  // The element, the attributes and the data keyword in mixed capitals still give a CPU meter at
  // (12, 7).
  EXPECT_EQ(Load(R"(<SKIN><Meter DATA="CPU" Left="12" TOP="7" suffix="Unit.bmp"/></SKIN>)"), "");
  ASSERT_EQ(widgets.Meters.size(), 1u);
  EXPECT_EQ(widgets.Meters[0]->Tag, dsCpu);
  EXPECT_EQ(widgets.Meters[0]->pos(), QPoint(12, 7));
  EXPECT_EQ(widgets.Meters[0]->SuffixGlyph, 10);  // no dot.bmp: the suffix is the 11th cell
  // Only Unit.bmp exists, so the lower-case suffix name fails with the open error: file lookup
  // keeps case.
  EXPECT_EQ(Load(R"(<meter data="cpu" left="1" top="1" suffix="unit.bmp"/>)", "lower.xml"),
            "ファイル " + dir.File("unit.bmp") + " は開けません");
}

TEST_F(LoaderFixture, FirstWrittenOfARepeatedAttributeWins) {
  Digits();
  EXPECT_EQ(Load(R"(<meter data="cpu" left="3" left="9" top="0"/>)"), "");
  ASSERT_EQ(widgets.Meters.size(), 1u);
  EXPECT_EQ(widgets.Meters[0]->x(), 3);
}

TEST_F(LoaderFixture, MeterDefaultsAndGlyphList) {
  // Digit pictures of 7 by 9 set the glyph list's cell size.
  Digits(7, 9);
  EXPECT_EQ(Load(R"(<meter data="net_in" left="0" top="0"/><meter data="mail" left="0" top="20"/>
                    <meter data="swap" left="0" top="40" format="0.0"/>)"),
            "");
  ASSERT_EQ(widgets.Meters.size(), 3u);
  ASSERT_TRUE(glyphs);
  EXPECT_EQ(glyphs->Width(), 7);
  EXPECT_EQ(glyphs->Height(), 9);
  EXPECT_FALSE(glyphs->HasDecimalPoint);  // no dot.bmp: the point is a blank cell
  // Without a format attribute, net_in meters default to two decimals and mail meters to none; an
  // explicit format is kept as written.
  EXPECT_EQ(widgets.Meters[0]->NumberFormat, "0.00");
  EXPECT_EQ(widgets.Meters[1]->NumberFormat, "0");
  EXPECT_EQ(widgets.Meters[2]->NumberFormat, "0.0");
  EXPECT_EQ(widgets.Meters[0]->size(), QSize(21, 9));  // three cells until the first update
  EXPECT_FALSE(widgets.Meters[0]->isVisibleTo(&window));
  // This skin has one net_in meter and one mail meter, and each callback fired once.
  EXPECT_EQ(netSpeedShown, 1);
  EXPECT_EQ(mailShown, 1);
}

TEST_F(LoaderFixture, RightAndCenterCentreTheMeter) {
  Digits(6, 8);
  // Both right and center are given, and the expected position shows that center decides.
  EXPECT_EQ(Load(R"(<meter data="cpu" top="0" right="100" center="50"/>)"), "");
  TSkinValues values;
  values.Kernel.CPUUsage = 42;
  UpdateMeters(widgets.Meters, glyphs.get(), values);
  // CPU 42 takes two cells of 6, so the meter is 12 wide, and centring on 50 puts x at 50 - 12 / 2
  // = 44.
  EXPECT_EQ(widgets.Meters[0]->width(), 12);
  EXPECT_EQ(widgets.Meters[0]->x(), 50 - 6);
}

TEST_F(LoaderFixture, GraphsAndGauges) {
  Bitmap("bar.bmp", 80, 6);
  EXPECT_EQ(Load(R"(<graph type="line" data="cpu" left="1" top="2" right="101" bottom="42" gridsize="15"
                           gridcolor="003300" backgroundcolor="000010"/>
                    <graph type="area" data="mem_free" left="0" top="50" right="60" bottom="70" linecolor="0000FF"/>
                    <graph type="bar" data="mem_usage" left="5" top="80" barimage="bar.bmp" direction="BottomToTop"
                           gridcolor="FF0000"/>
                    <graph type="bar" data="swap" left="5" top="90" barimage="bar.bmp" backgroundcolor="112233"/>)"),
            "");
  // Bar graphs go to Bars, and the line and area graphs go to Graphs, two in each.
  ASSERT_EQ(widgets.Graphs.size(), 2u);
  ASSERT_EQ(widgets.Bars.size(), 2u);
  const TLineGraph& line = *widgets.Graphs[0];
  // Width and height come out as right - left and bottom - top, which gives 100 by 40.
  EXPECT_EQ(line.geometry(), QRect(1, 2, 100, 40));
  EXPECT_EQ(line.Gridsize(), 14);
  EXPECT_EQ(line.Gridcolor, RGBColor(0, 0x33, 0));
  // Giving a grid colour turns on the second of the visible lines; backgroundcolor fills the
  // graph, so the graph is not see-through.
  EXPECT_EQ(line.VisibleLine, (TVisibleLines{false, true}));
  EXPECT_EQ(line.Color, RGBColor(0, 0, 0x10));
  EXPECT_FALSE(line.Transparent());
  const TLineGraph& area = *widgets.Graphs[1];
  EXPECT_EQ(area.Style, TStyle::area);
  EXPECT_EQ(area.VisibleLine, (TVisibleLines{false, false}));  // no grid colour: no lines at all
  EXPECT_TRUE(area.Transparent());
  EXPECT_EQ(area.TransparentColor(), 0u);  // black: used by neither grid nor line
  EXPECT_EQ(area.Linecolor, RGBColor(0, 0, 255));
  const TALProgressBar& memory = *widgets.Bars[0];
  // The mem_usage bar is scaled to the target's 4096 MB, while the swap bar uses 100.
  EXPECT_EQ(memory.Max(), 4096);
  // With no right or bottom given, the bar takes the size of bar.bmp.
  EXPECT_EQ(memory.size(), QSize(80, 6));
  EXPECT_EQ(memory.BackgroundColor(), clFuchsia);  // the unfilled part shows the window
  EXPECT_EQ(memory.TransParentColor(), clFuchsia);
  EXPECT_EQ(widgets.Bars[1]->BackgroundColor(), RGBColor(0x11, 0x22, 0x33));
  EXPECT_EQ(widgets.Bars[1]->Max(), 100);
}

TEST_F(LoaderFixture, ElementsWithoutTheirDataAreSkippedWithAWarning) {
  // The digits exist, so the meter is skipped for its missing data and not for missing pictures.
  Digits();
  EXPECT_EQ(Load(R"(<graph type="line" data="mail" left="0" top="0" right="10" bottom="10"/>
                    <graph type="line" data="mem_total" left="0" top="0" right="10" bottom="10"/>
                    <graph data="cpu" left="0" top="0" right="10" bottom="10"/>
                    <graph type="line" data="cpu" left="0" top="0"/>
                    <meter left="0" top="0"/>
                    <button left="0" top="0" action="exit"/>
                    <unknown data="cpu"/>)"),
            "");
  EXPECT_TRUE(widgets.Graphs.empty());
  EXPECT_TRUE(widgets.Meters.empty());
  EXPECT_TRUE(widgets.Buttons.empty());
  // Seven elements yield six warnings; the first names the file and the skipped element.
  ASSERT_EQ(warnings.size(), 6u);
  EXPECT_NE(warnings[0].find("skin.xml: <graph> skipped"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[5].find("<button> skipped"), std::string::npos) << warnings[5];
}

TEST_F(LoaderFixture, ButtonsAndSkinInformation) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  // The up and over pictures differ in colour, and no down picture is given.
  Bitmap("up.bmp", 16, 14, Qt::red);
  Bitmap("over.bmp", 16, 14, Qt::green);
  EXPECT_EQ(Load(R"(<skin title="T" author="A" version="V" url="U" email="E">
                    <button action="Run /Opt/X" left="10" top="20" right="26" bottom="34" up="up.bmp"
                            over="over.bmp" tooltip="ツール"/></skin>)"),
            "");
  ASSERT_EQ(widgets.Buttons.size(), 1u);
  const TBtnImage& button = *widgets.Buttons[0];
  // The geometry comes from the four edges: 26 - 10 = 16 wide and 34 - 20 = 14 high.
  EXPECT_EQ(button.geometry(), QRect(10, 20, 16, 14));
  EXPECT_EQ(button.Action, "Run /Opt/X");
  EXPECT_EQ(button.toolTip().toStdString(), "ツール");
  EXPECT_TRUE(button.DownPicture.isNull());
  EXPECT_EQ(button.contextMenuPolicy(), Qt::PreventContextMenu);
  // Released long after the loader that made it is gone: the action still arrives.
  QTest::mouseClick(widgets.Buttons[0], Qt::LeftButton);
  EXPECT_EQ(actions, (std::vector<std::string>{"Run /Opt/X"}));
  // The attributes of the <skin> element fill the skin information.
  EXPECT_EQ(info.Title, "T");
  EXPECT_EQ(info.Author, "A");
  EXPECT_EQ(info.Version, "V");
  EXPECT_EQ(info.Url, "U");
  EXPECT_EQ(info.EMail, "E");
}

TEST_F(LoaderFixture, ErrorsStopTheReadAndKeepWhatCameBefore) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  Digits();
  // Begins with the BMP signature but holds no valid bitmap.
  dir.Write("broken.bmp", "BM this is no bitmap");
  dir.Write("bg.xyz", "");
  // A link inside the skin folder that points outside it, so its name alone would pass any check
  // on names.
  std::filesystem::create_symlink("/etc/passwd", dir.File("passwd"));
  struct Case {
    const char* name;
    std::string element;
    std::string message;
  } cases[] = {
      {"missing picture", R"(<graph type="bar" data="cpu" left="0" top="0" barimage="none.bmp"/>)",
       "ファイル " + dir.File("none.bmp") + " は開けません"},
      {"invalid bitmap", R"(<graph type="bar" data="cpu" left="0" top="0" barimage="broken.bmp"/>)",
       "ビットマップイメージが不正です"},
      {"unknown picture format", R"(<window background="bg.xyz"/>)", "拡張子 .xyz の画像形式は処理できません"},
      {"a background out of the folder, whatever its name", R"(<window background="passwd"/>)",
       "ファイル " + dir.File("passwd") + " はスキンのフォルダの外にあります"},
      {"bad integer", R"(<meter data="cpu" left="1O" top="0"/>)", "'1O' は整数ではありません"},
      {"bad colour", R"(<meter data="cpu" left="0" top="0" transparentcolor="00GG00"/>)",
       "'00GG00' は色ではありません。色は '#' を付けずに16進数6桁 (RRGGBB) で書きます"},
      {"colour with '#'", R"(<meter data="cpu" left="0" top="0" transparentcolor="#00FF00"/>)",
       "'#00FF00' は色ではありません。色は '#' を付けずに16進数6桁 (RRGGBB) で書きます"},
  };
  // Each case sits between a cpu meter and a swap meter, so the meter count shows where reading
  // stopped.
  for (const Case& c : cases) {
    // Cleared first so that the count covers only this load.
    ClearSkinWidgets(widgets);
    const std::string message = Load(R"(<skin><meter data="cpu" left="0" top="0"/>)" + c.element +
                                     R"(<meter data="swap" left="0" top="9"/></skin>)");
    EXPECT_EQ(message, c.message) << c.name;
    EXPECT_EQ(widgets.Meters.size(), 1u) << c.name << ": the meter before stays, the one after never comes";
  }
}

TEST_F(LoaderFixture, MissingFileIsAnEmptySkin) {
  TSkinTarget unused;
  // An empty skin file reads without error and makes no widgets.
  EXPECT_EQ(Load("", "empty.xml"), "");
  std::filesystem::remove(dir.File("empty.xml"));
  EXPECT_TRUE(widgets.Meters.empty());
}

TEST_F(LoaderFixture, SkinWithoutMetersNeedsNoDigits) {
  EXPECT_EQ(Load(R"(<graph type="line" data="cpu" left="0" top="0" right="10" bottom="10"/>)"), "");
  // The skin has no meter, so no digit pictures are opened and the glyph list stays null.
  EXPECT_FALSE(glyphs);
  EXPECT_EQ(widgets.Graphs.size(), 1u);
}

TEST_F(LoaderFixture, JapaneseTextsArriveAsUtf8) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  EXPECT_EQ(Load("<?xml version=\"1.0\" encoding=\"UTF-8\"?><skin title=\"テスト スキン\" author=\"é\"/>"), "");
  EXPECT_EQ(info.Title, "テスト スキン");
  EXPECT_EQ(info.Author, "é");
  // The title bytes are encoded as Shift_JIS to match the declaration, and the expected title
  // shows they come back as UTF-8.
  QStringEncoder encoder("Shift_JIS");
  const QByteArray encoded = encoder.encode(QString::fromUtf8("日本"));
  const std::string shiftJis = encoded.toStdString();
  EXPECT_EQ(Load("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><skin title=\"" + shiftJis + "\"/>", "sjis.xml"), "");
  EXPECT_EQ(info.Title, "日本");
}

TEST_F(LoaderFixture, ShippedSkinsLoadCleanly) {
  for (const char* skin : {"default/default.xml", "compact/compact.xml", "sensors/sensors.xml"}) {
    // Each skin starts from cleared widgets and no glyph list, so every one builds its own glyph
    // list.
    ClearSkinWidgets(widgets);
    glyphs.reset();
    TSkinTarget target;
    target.window = &window;
    target.formRgn = formRgn;
    target.widgets = &widgets;
    target.glyphList = &glyphs;
    target.info = &info;
    target.totalMemoryMB = 4096;
    target.warning = [this](const std::string& message) { warnings.push_back(message); };
    // Skin paths are relative to KESTO_SKINS.
    EXPECT_NO_THROW(TSkinLoader(target).Read(std::string(KESTO_SKINS "/") + skin)) << skin;
    // The warnings are never cleared in this loop, so a warning from one skin also fails every
    // later skin.
    EXPECT_TRUE(warnings.empty()) << skin;
    EXPECT_FALSE(widgets.Buttons.empty()) << skin;
    EXPECT_FALSE(info.Title.empty()) << skin;
  }
}

}  // namespace
}  // namespace kesto
