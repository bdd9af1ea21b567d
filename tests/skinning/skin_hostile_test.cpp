// Skins from strangers: files outside the skin's folder or that are not
// regular files, rich text where plain text belongs, and numbers and sizes
// meant to overflow or to exhaust memory.
#include <gtest/gtest.h>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "skinning/line_graph.h"
#include "skinning/meter_image.h"
#include "skinning/plain_text.h"
#include "skinning/progress_bar.h"
#include "skinning/skin_file.h"
#include "skinning/skin_loader.h"
#include "support/temp_dir.h"
#include "support/ui_language_pin.h"

namespace kesto {
namespace {

namespace fs = std::filesystem;

// The skin lives in dir/skin/; dir/ itself holds what lies outside it.
struct HostileSkin : ::testing::Test {
  test::TempDir dir;
  std::unique_ptr<TScratchSkin> skin;

  std::string Skin(const std::string& name) const { return dir.File("skin/" + name); }
  void Bitmap(const std::string& path, int w = 6, int h = 8) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    fs::create_directories(fs::path(path).parent_path());
    ASSERT_TRUE(image.save(QString::fromStdString(path), "BMP"));
  }
  void Digits() {
    for (char d = '0'; d <= '9'; ++d) Bitmap(Skin(std::string(1, d) + ".bmp"));
  }
  // Loads `xml` as `path` into a fresh window; the error message, empty when none.
  std::string LoadFile(const std::string& path) {
    skin = std::make_unique<TScratchSkin>(4096);
    try {
      TSkinLoader(skin->Target()).Read(path);
    } catch (const ESkinError& error) {
      return error.what();
    }
    return {};
  }
  std::string Load(const std::string& xml) { return LoadFile(dir.Write("skin/skin.xml", xml)); }
};

TEST_F(HostileSkin, FilesOpenOnlyInsideTheSkinFolderAndOnlyRegularFiles) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  Digits();
  Bitmap(Skin("bar.bmp"));
  Bitmap(Skin("sub/bar.bmp"));
  Bitmap(dir.File("outside.bmp"));
  ASSERT_EQ(::mkfifo(Skin("fifo.bmp").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  fs::create_symlink("bar.bmp", Skin("link.bmp"));
  fs::create_symlink("sub/bar.bmp", Skin("sublink.bmp"));
  fs::create_symlink("../outside.bmp", Skin("out.bmp"));
  fs::create_symlink(dir.File("outside.bmp"), Skin("abs.bmp"));
  fs::create_symlink("../fifo", Skin("outfifo.bmp"));
  fs::create_symlink("/dev/zero", Skin("zero.bmp"));
  fs::create_directories(Skin("dir.bmp"));
  fs::create_symlink(dir.Path(), Skin("up"));

  enum Outcome { loads, missing, outside, notRegular };
  const struct {
    const char* name;
    Outcome outcome;
  } cases[] = {
      {"bar.bmp", loads},
      {"link.bmp", loads},                 // a link that stays in the folder
      {"sublink.bmp", loads},              // into a subfolder
      {"sub/../bar.bmp", loads},           // ".." that stays inside
      {"../skin/bar.bmp", loads},          // out and back in
      {"fifo.bmp", notRegular},            // would block the first read
      {"dir.bmp", notRegular},             // a folder
      {"../outside.bmp", outside},         // climbs out
      {"sub/../../outside.bmp", outside},  // climbs out further down
      {"out.bmp", outside},                // a relative link out
      {"abs.bmp", outside},                // an absolute link out
      {"up/outside.bmp", outside},         // a linked folder out
      {"outfifo.bmp", outside},            // a link to a FIFO outside
      {"zero.bmp", outside},               // a link to a device
      {"../fifo", outside},
      {"/dev/zero", missing},  // absolute names are looked for inside the folder
      {"none.bmp", missing},
  };
  for (const auto& c : cases) {
    const std::string path = Skin(c.name);
    const std::string message = Load(R"(<skin><meter data="cpu" left="0" top="0"/>
        <graph type="bar" data="cpu" left="0" top="0" barimage=")" +
                                     std::string(c.name) + R"("/><meter data="swap" left="0" top="9"/></skin>)");
    switch (c.outcome) {
      case loads: EXPECT_EQ(message, "") << c.name; break;
      case missing: EXPECT_EQ(message, "ファイル " + path + " は開けません") << c.name; break;
      case outside: EXPECT_EQ(message, "ファイル " + path + " はスキンのフォルダの外にあります") << c.name; break;
      case notRegular: EXPECT_EQ(message, "ファイル " + path + " は普通のファイルではありません") << c.name; break;
    }
    // As with a missing picture: what came before stays, the rest never comes.
    EXPECT_EQ(skin->widgets.Meters.size(), c.outcome == loads ? 2u : 1u) << c.name;
  }
}

TEST_F(HostileSkin, EveryKindOfSkinFileGoesThroughTheSameDoor) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  Digits();
  Bitmap(dir.File("outside.bmp"), 20, 10);
  fs::create_symlink("../outside.bmp", Skin("out.bmp"));
  ASSERT_EQ(::mkfifo(Skin("fifo.bmp").c_str(), 0600), 0);
  const struct {
    const char* element;
    const char* name;
  } cases[] = {
      {R"(<window background="out.bmp"/>)", "out.bmp"},
      {R"(<button left="0" top="0" right="5" bottom="5" up="out.bmp"/>)", "out.bmp"},
      {R"(<button left="0" top="0" right="5" bottom="5" over="fifo.bmp"/>)", "fifo.bmp"},
      {R"(<button left="0" top="0" right="5" bottom="5" down="fifo.bmp"/>)", "fifo.bmp"},
      {R"(<meter data="cpu" left="0" top="0" prefix="out.bmp"/>)", "out.bmp"},
      {R"(<meter data="cpu" left="0" top="0" suffix="fifo.bmp"/>)", "fifo.bmp"},
  };
  for (const auto& c : cases) {
    const std::string message = Load(std::string("<skin>") + c.element + "</skin>");
    EXPECT_NE(message.find("ファイル " + Skin(c.name) + " は"), std::string::npos) << c.element << ": " << message;
    EXPECT_EQ(message.find("開けません"), std::string::npos) << c.element << ": " << message;
  }
  // The glyphs the meters take by their names: a FIFO "dot.bmp" too.
  fs::remove(Skin("fifo.bmp"));
  ASSERT_EQ(::mkfifo(Skin("dot.bmp").c_str(), 0600), 0);
  EXPECT_EQ(Load(R"(<meter data="cpu" left="0" top="0"/>)"),
            "ファイル " + Skin("dot.bmp") + " は普通のファイルではありません");
}

TEST_F(HostileSkin, TheFolderIsTheSkinFilesWhateverTheCurrentFolder) {
  Bitmap(Skin("bar.bmp"), 30, 4);
  dir.Write("skin/skin.xml", R"(<graph type="bar" data="cpu" left="0" top="0" barimage="bar.bmp"/>)");
  const std::string before = fs::current_path();
  for (const auto& [cwd, path] : {std::pair<std::string, std::string>{dir.Path(), "skin/skin.xml"},
                                  {dir.File("skin"), "skin.xml"},
                                  {dir.File("skin"), "./../skin/skin.xml"},
                                  {"/", dir.File("skin") + "/./skin.xml"}}) {
    fs::current_path(cwd);
    EXPECT_EQ(LoadFile(path), "") << cwd << " " << path;
    fs::current_path(before);
    ASSERT_EQ(skin->widgets.Bars.size(), 1u) << cwd << " " << path;
    EXPECT_EQ(skin->widgets.Bars[0]->size(), QSize(30, 4)) << cwd << " " << path;
  }
}

TEST_F(HostileSkin, ASkinFileThatIsNoRegularFileIsAnEmptySkin) {
  fs::create_directories(dir.File("skin"));
  ASSERT_EQ(::mkfifo(Skin("fifo.xml").c_str(), 0600), 0);
  fs::create_directories(Skin("folder.xml"));
  for (const char* name : {"fifo.xml", "folder.xml"}) {
    EXPECT_EQ(LoadFile(Skin(name)), "") << name;
    EXPECT_TRUE(skin->widgets.Meters.empty()) << name;
  }
}

TEST(SkinFolder, ADeviceInsideTheFolderIsNeverOpened) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  const TSkinFolder devices("/dev/skin.xml");
  for (const char* name : {"zero", "null"}) {
    try {
      devices.Open(name);
      ADD_FAILURE() << name << " opened";
    } catch (const ESkinError& error) {
      EXPECT_EQ(std::string(error.what()), "ファイル /dev/" + std::string(name) + " は普通のファイルではありません");
    }
  }
}

// What a tooltip shows, decided the way Qt decides it.
QString ShownText(const QString& tooltip, bool* hasPicture) {
  QTextDocument document;
  if (Qt::mightBeRichText(tooltip))
    document.setHtml(tooltip);
  else
    document.setPlainText(tooltip);
  *hasPicture = false;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isImageFormat()) *hasPicture = true;
  return document.toPlainText();
}

TEST(PlainToolTip, ShowsEveryTextLiterally) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  for (const char* text : {"<img src=\"../../fifo\">", "<b>x</b>", "  <b>x</b>", "<!DOCTYPE html><p>x</p>", "&lt;b&gt;",
                           "a & b", "a <b> c", "ツール", "a  b", "<?xml x?><b>y</b>", ""}) {
    bool picture = true;
    EXPECT_EQ(ShownText(PlainToolTip(text), &picture).toStdString(), text);
    EXPECT_FALSE(picture) << text;
  }
  // A text Qt takes for plain text is handed on as it is.
  EXPECT_EQ(PlainToolTip("Run <now"), "Run <now");
}

// The shipped skins' English tooltips are the program's own words; any
// other text is the skin author's and stays as written.
TEST_F(HostileSkin, TheShippedToolTipsSpeakTheInterfacesLanguage) {
  const kesto::test::UiLanguagePin japanese;
  EXPECT_EQ(Load(R"(<button left="0" top="0" right="5" bottom="5" tooltip="Exit"/>
                    <button left="0" top="0" right="5" bottom="5" tooltip="TCP connections"/>
                    <button left="0" top="0" right="5" bottom="5" tooltip="Exit now"/>)"),
            "");
  ASSERT_EQ(skin->widgets.Buttons.size(), 3u);
  EXPECT_EQ(skin->widgets.Buttons[0]->toolTip().toStdString(), "終了");
  EXPECT_EQ(skin->widgets.Buttons[1]->toolTip().toStdString(), "TCP/IP接続の表示");
  EXPECT_EQ(skin->widgets.Buttons[2]->toolTip().toStdString(), "Exit now");
}

TEST_F(HostileSkin, ButtonToolTipsAreShownAsWritten) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  EXPECT_EQ(Load(R"(<button left="0" top="0" right="5" bottom="5" tooltip="&lt;img src=&quot;../fifo&quot;&gt;"/>
                    <button left="0" top="0" right="5" bottom="5" tooltip="&lt;b&gt;x&lt;/b&gt;"/>
                    <button left="0" top="0" right="5" bottom="5" tooltip="終了"/>)"),
            "");
  ASSERT_EQ(skin->widgets.Buttons.size(), 3u);
  const char* const shown[] = {"<img src=\"../fifo\">", "<b>x</b>", "終了"};
  for (int i = 0; i < 3; ++i) {
    bool picture = true;
    EXPECT_EQ(ShownText(skin->widgets.Buttons[i]->toolTip(), &picture).toStdString(), shown[i]);
    EXPECT_FALSE(picture) << shown[i];
  }
  EXPECT_EQ(skin->widgets.Buttons[2]->toolTip(), "終了");
}

}  // namespace
}  // namespace kesto
