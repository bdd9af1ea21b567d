// Skins in the main window: loading at start-up and from the skin menu.
#include <QMenu>
#include <QTest>

#include <sys/stat.h>

#include <filesystem>

#include "main_form_fixture.h"
#include "settings/skin_folders.h"
#include "support/scoped_env.h"
#include "support/ui_language_pin.h"

namespace kesto {
namespace {

// Adds two helpers to the fixture: one copies the shipped skins into place, the other reads the
// skin menu as the user would see it.
struct Skins : test::MainFormFixture {
  void CopyShippedSkins() {
    // Copies the whole shipped skin tree into the test folder's "skin" folder, where the form
    // looks for skins.
    std::filesystem::copy(KESTO_SKINS, dir.File("skin"), std::filesystem::copy_options::recursive);
  }
  // Emits aboutToShow so the menu builds its entries as when the user opens it, then collects
  // every caption after the first action, marking the checked one with "*".
  std::vector<std::string> SkinMenu() {
    emit form->Menu().NSkin->aboutToShow();
    std::vector<std::string> captions;
    const QList<QAction*> entries = form->Menu().NSkin->actions();
    for (qsizetype i = 1; i < entries.size(); ++i)
      captions.push_back(entries[i]->text().toStdString() + (entries[i]->isChecked() ? "*" : ""));
    return captions;
  }
};

TEST_F(Skins, DefaultSkinBuildsTheWindow) {
  CopyShippedSkins();
  Settings("");
  Start();
  // The first box's text is printed only when this check fails, and a box exists then.
  ASSERT_TRUE(boxes.shown.empty()) << boxes.shown[0].text;
  // These sizes and widget counts are the ones the shipped default skin produces.
  EXPECT_EQ(form->size(), QSize(256, 176));
  EXPECT_EQ(form->Widgets.Meters.size(), 6u);
  EXPECT_EQ(form->Widgets.Graphs.size(), 2u);
  EXPECT_EQ(form->Widgets.Bars.size(), 2u);
  EXPECT_EQ(form->Widgets.Buttons.size(), 6u);
  EXPECT_EQ(form->SkinInfo.Title, "Kestomon Default");
  EXPECT_TRUE(form->Network().NetSpeedNeeded);  // it has meters of the receive and send speeds
  EXPECT_TRUE(form->SystemProbe().TimerActive());
}

TEST_F(Skins, BrokenSkinIsReportedAndTheOtherSettingsStillApply) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  dir.Write("skin/bad/bad.xml", R"(<skin><window background="missing.bmp"/></skin>)");
  // FormX and AlwaysOnTop must still take effect although the skin's background cannot be opened.
  Settings("Skin=skin/bad/bad.xml\nFormX=321\nAlwaysOnTop=0\n");
  Start();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "ファイル " + dir.File("skin/bad/missing.bmp") + " は開けません");
  EXPECT_EQ(form->x(), 321);
  EXPECT_FALSE(form->AlwaysOnTop());
  EXPECT_TRUE(form->SystemProbe().TimerActive()) << "a failed load must not stop the measuring";
  // The broken skin's path stays the current one.
  EXPECT_EQ(form->SkinPath(), dir.File("skin/bad/bad.xml"));
}

TEST_F(Skins, MailMeterStartsACheckWhenTheAccountIsComplete) {
  dir.Write("skin/mail/mail.xml", R"(<meter data="mail" left="0" top="0"/>)");
  WriteDigitGlyphs("skin/mail/");
  test::SilentTcpServer mailServer;
  mailServer.Open();
  // Host, user, password and port make a complete account; the silent local server only counts
  // connections, so one accepted connection means Start began one check.
  Settings("Skin=skin/mail/mail.xml\nMailHost=127.0.0.1\nMailUser=a\nMailPass=b\nMailPort=" +
           std::to_string(mailServer.port) + "\n");
  Start();
  EXPECT_TRUE(form->State.MailNeeded);
  EXPECT_EQ(mailServer.Accepted(), 1) << "one check went to the server";
}

TEST_F(Skins, MenuListsEverySkinAndMarksTheCurrentOne) {
  dir.Write("skin/a/a.xml", "<skin/>");
  dir.Write("skin/b/b.xml", "<skin/>");
  // A loose readme.xml directly in the skin folder is listed, while the hidden folder and the file
  // named only ".xml" are not, as the expected menu shows.
  dir.Write("skin/readme.xml", "<x/>");
  dir.Write("skin/.hidden/h.xml", "<skin/>");
  dir.Write("skin/.xml", "");
  // The setting is written in upper case, yet "a" is still marked, so the current skin is matched
  // regardless of case.
  Settings("Skin=SKIN/A/A.XML\n");
  Start();
  boxes.shown.clear();
  std::vector<std::string> menu = SkinMenu();
  std::sort(menu.begin(), menu.end());
  EXPECT_EQ(menu, (std::vector<std::string>{"a*", "b", "readme"}));
  EXPECT_EQ(SkinMenu().size(), 3u) << "opening the menu twice duplicates nothing";
  // Choosing an entry loads that skin.
  const QList<QAction*> entries = form->Menu().NSkin->actions();
  // Triggering the "b" entry should load it without any box.
  for (QAction* entry : entries)
    if (entry->text() == "b") entry->trigger();
  EXPECT_EQ(form->SkinPath(), dir.File("skin/b/b.xml"));
  EXPECT_TRUE(boxes.shown.empty());
}

// The menu names skins by their titles, which may repeat or hold a "&";
// each entry's tooltip is its file, and the menu shows tooltips.
TEST_F(Skins, MenuNamesSkinsByTitleWithTheFileAsTooltip) {
  // The XML entity gives a title containing "&", which the menu doubles to "&&" so that Qt shows
  // it literally and not as a shortcut marker.
  dir.Write("skin/a/a.xml", R"(<skin title="Salt &amp; Pepper"/>)");
  dir.Write("skin/b/b.xml", R"(<skin title="Twin"/>)");
  dir.Write("skin/c/c.xml", R"(<skin title="Twin"/>)");
  // Two skins titled "Twin" get their folder names added in parentheses, and a blank title falls
  // back to the folder name "d".
  dir.Write("skin/d/d.xml", R"(<skin title="  "/>)");
  Settings("Skin=skin/b/b.xml\n");
  Start();
  std::vector<std::string> menu = SkinMenu();
  std::sort(menu.begin(), menu.end());
  EXPECT_EQ(menu, (std::vector<std::string>{"Salt && Pepper", "Twin (b)*", "Twin (c)", "d"}));
  EXPECT_TRUE(form->Menu().NSkin->toolTipsVisible());
  for (QAction* entry : form->Menu().NSkin->actions())
    if (entry->text() == "Twin (c)") {
      EXPECT_EQ(entry->toolTip().toStdString(), dir.File("skin/c/c.xml"));
      entry->trigger();
    }
  EXPECT_EQ(form->SkinPath(), dir.File("skin/c/c.xml"));
}

TEST_F(Skins, ABrokenSkinFromTheMenuLeavesTheWorkingOneInPlace) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  dir.Write("skin/good/good.xml", R"(<skin title="Good"><graph type="bar" data="cpu" left="0" top="0"/></skin>)");
  // An empty outside.bmp exists, so the "outside" case fails because of where the file is and not
  // because it is missing.
  dir.Write("skin/outside.bmp", "");
  // The three skins fail in different ways: a missing digit picture, a picture reached through
  // ".." outside the skin folder, and a graph width of 2147483647 above the 16384 limit.
  const struct {
    const char* name;
    const char* xml;
    std::string message;
  } cases[] = {
      {"missing", R"(<meter data="cpu" left="0" top="0"/>)",
       "ファイル " + dir.File("skin/missing/1.bmp") + " は開けません"},
      {"outside", R"(<graph type="bar" data="swap" left="0" top="0" barimage="../outside.bmp"/>)",
       "ファイル " + dir.File("skin/outside/../outside.bmp") + " はスキンのフォルダの外にあります"},
      {"wide", R"(<graph type="line" data="cpu" left="0" top="0" right="2147483647" bottom="68"/>)",
       "<graph> の大きさ 2147483647x68 は大きすぎます (一辺は 16384 ピクセルまで)"},
  };
  for (const auto& c : cases) dir.Write(std::string("skin/") + c.name + "/" + c.name + ".xml", c.xml);
  Settings("Skin=skin/good/good.xml\n");
  Start();
  ASSERT_TRUE(boxes.shown.empty());
  for (const auto& c : cases) {
    boxes.shown.clear();
    // Opens the menu first so that it lists the new skins before the entries are searched.
    SkinMenu();
    for (QAction* entry : form->Menu().NSkin->actions())
      if (entry->text() == c.name) entry->trigger();
    ASSERT_EQ(boxes.shown.size(), 1u) << c.name;
    EXPECT_EQ(boxes.shown[0].text, c.message);
    EXPECT_EQ(form->SkinPath(), dir.File("skin/good/good.xml")) << c.name;
    EXPECT_EQ(form->SkinInfo.Title, "Good") << c.name;
    // The good skin's single bar remains, and nothing from the failed skin has been added.
    EXPECT_EQ(form->Widgets.Bars.size(), 1u) << c.name << ": the window keeps what it had";
    EXPECT_TRUE(form->Widgets.Meters.empty() && form->Widgets.Graphs.empty()) << c.name;
    EXPECT_TRUE(form->SystemProbe().TimerActive()) << c.name;
  }
  std::vector<std::string> menu = SkinMenu();
  EXPECT_NE(std::find(menu.begin(), menu.end(), "Good*"), menu.end()) << "still the current skin";
}

// Without a skin anywhere the start says where it looked, every folder in
// order, and what to do, without a box that waits; the empty menu says the
// same, and the setting is kept for when the skins come back.
TEST_F(Skins, WithoutAnySkinTheStartAndTheMenuSayWhereItLooked) {
  // Points XDG_DATA_HOME at an empty temporary folder, so the user's data folder holds no skins
  // either.
  const test::TempDir data;
  const test::ScopedEnv dataHome("XDG_DATA_HOME", data.Path());
  Start();
  // The three folders searched, in order: "skin" beside the test folder, the normalised
  // "../share/kestomon/skin", and the XDG data folder.
  const std::vector<std::string> folders = {
      dir.Path() + "/skin/", std::filesystem::path(dir.Path() + "/../share/kestomon/skin/").lexically_normal().string(),
      data.Path() + "/kestomon/skin/"};
  // A single non-waiting notice is expected, and no modal box.
  ASSERT_EQ(boxes.notices.size(), 1u);
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(boxes.notices[0].text, NoSkinMessage(folders, folders[2]));
  EXPECT_EQ(SkinMenu(), (std::vector<std::string>{"No skins found", "Looked in " + folders[0],
                                                  "Looked in " + folders[1], "Looked in " + folders[2]}));
  // The default skin path is kept as the setting, ready for when skins return.
  EXPECT_EQ(form->SkinPath(), dir.Path() + "/skin/default/default.xml");

  // The user's own skin is enough to end the notice, and it fills the menu.
  Stop();
  boxes.notices.clear();
  // Placing one skin in the user's data folder is enough for the next Start to find it.
  data.Write("kestomon/skin/own/own.xml", "<skin/>");
  Start();
  EXPECT_TRUE(boxes.notices.empty());
  EXPECT_EQ(SkinMenu(), std::vector<std::string>{"own"});
}

}  // namespace
}  // namespace kesto

namespace kesto {
namespace {

struct LiveReload : test::MainFormFixture {
  // Writes the live skin's background as a 30x20 BMP filled with one colour; Shown reads pixel
  // (5,5) of the window's picture to tell which version is loaded.
  void Background(QColor color) {
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(color);
    ASSERT_TRUE(picture.save(QString::fromStdString(dir.File("skin/live/bg.bmp")), "BMP"));
  }
  QRgb Shown() { return form->FormRgn().Picture().pixel(5, 5); }
};

TEST_F(LiveReload, EditedPictureIsPickedUp) {
  std::filesystem::create_directories(dir.File("skin/live"));
  Background(Qt::red);
  dir.Write("skin/live/live.xml", R"(<window background="bg.bmp"/>)");
  Settings("Skin=skin/live/live.xml\n");
  Start();
  ASSERT_EQ(Shown(), qRgb(255, 0, 0));
  Background(Qt::blue);
  // The watcher needs time to notice the edit, so QTRY polls for up to 3 s until the blue
  // background shows.
  QTRY_COMPARE_WITH_TIMEOUT(Shown(), qRgb(0, 0, 255), 3000);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(LiveReload, BrokenEditIsReportedOnceAndTheWindowKeepsItsSkin) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  std::filesystem::create_directories(dir.File("skin/live"));
  Background(Qt::red);
  dir.Write("skin/live/live.xml", R"(<window background="bg.bmp"/><graph type="bar" data="cpu" left="0" top="0"/>)");
  Settings("Skin=skin/live/live.xml\n");
  Start();
  ASSERT_EQ(form->Widgets.Bars.size(), 1u);
  // The edit names a background that does not exist, which must produce one box and leave the old
  // bar and the red background.
  dir.Write("skin/live/live.xml", R"(<window background="gone.bmp"/>)");
  QTRY_COMPARE_WITH_TIMEOUT(boxes.shown.size(), std::size_t{1}, 3000);
  EXPECT_EQ(boxes.shown[0].text, "ファイル " + dir.File("skin/live/gone.bmp") + " は開けません");
  EXPECT_EQ(form->Widgets.Bars.size(), 1u) << "the window keeps what it had";
  EXPECT_EQ(Shown(), qRgb(255, 0, 0));
  // The trailing space changes the file but not the fault, so after a second of waiting no second
  // box may appear.
  dir.Write("skin/live/live.xml", R"(<window background="gone.bmp"/> )");  // the same fault again
  QTest::qWait(1000);
  EXPECT_EQ(boxes.shown.size(), 1u);
  // Fixed: loaded again.
  dir.Write("skin/live/live.xml", R"(<window background="bg.bmp"/>)");
  // The fixed skin has no graph, so the bar count dropping to zero shows that it was reloaded.
  QTRY_COMPARE_WITH_TIMEOUT(form->Widgets.Bars.size(), std::size_t{0}, 3000);
}

TEST_F(LiveReload, HostileEditsAreReportedAndTheWindowKeepsItsSkin) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  std::filesystem::create_directories(dir.File("skin/live"));
  Background(Qt::red);
  // A named pipe passed off as a picture: the expected message says that it is not a regular file.
  ASSERT_EQ(::mkfifo(dir.File("skin/live/fifo.bmp").c_str(), 0600), 0);
  dir.Write("skin/outside.bmp", "");
  dir.Write("skin/live/live.xml", R"(<window background="bg.bmp"/><graph type="bar" data="cpu" left="0" top="0"/>)");
  Settings("Skin=skin/live/live.xml\n");
  Start();
  ASSERT_EQ(form->Widgets.Bars.size(), 1u);
  const std::pair<std::string, std::string> edits[] = {
      {R"(<window background="fifo.bmp"/>)",
       "ファイル " + dir.File("skin/live/fifo.bmp") + " は普通のファイルではありません"},
      {R"(<window background="../outside.bmp"/>)",
       "ファイル " + dir.File("skin/live/../outside.bmp") + " はスキンのフォルダの外にあります"},
      {R"(<graph type="line" data="cpu" left="0" top="0" right="2147483647" bottom="68"/>)",
       "<graph> の大きさ 2147483647x68 は大きすぎます (一辺は 16384 ピクセルまで)"},
  };
  for (const auto& [xml, message] : edits) {
    const std::size_t before = boxes.shown.size();
    dir.Write("skin/live/live.xml", xml);
    // Each edit must add exactly one box within 3 s, and the checks after it show the earlier skin
    // is still in place.
    QTRY_COMPARE_WITH_TIMEOUT(boxes.shown.size(), before + 1, 3000);
    EXPECT_EQ(boxes.shown.back().text, message);
    EXPECT_EQ(form->Widgets.Bars.size(), 1u) << xml << ": the window keeps what it had";
    EXPECT_TRUE(form->Widgets.Graphs.empty()) << xml;
    EXPECT_EQ(Shown(), qRgb(255, 0, 0)) << xml;
  }
}

}  // namespace
}  // namespace kesto
