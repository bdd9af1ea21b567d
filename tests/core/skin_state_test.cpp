// Skins in the main window: loading at start-up and from the skin menu.
#include <QMenu>
#include <QTest>

#include <filesystem>

#include "main_form_fixture.h"

namespace kesto {
namespace {

struct Skins : test::MainFormFixture {
  void CopyShippedSkins() {
    std::filesystem::copy(KESTO_SKINS, dir.File("skin"), std::filesystem::copy_options::recursive);
  }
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
  ASSERT_TRUE(boxes.shown.empty()) << boxes.shown[0].text;
  EXPECT_EQ(form->size(), QSize(256, 176));
  EXPECT_EQ(form->Widgets.Meters.size(), 5u);
  EXPECT_EQ(form->Widgets.Graphs.size(), 2u);
  EXPECT_EQ(form->Widgets.Bars.size(), 2u);
  EXPECT_EQ(form->Widgets.Buttons.size(), 6u);
  EXPECT_EQ(form->SkinInfo.Title, "Kestomon Default");
  EXPECT_TRUE(form->Network().NetSpeedNeeded);  // it has a receive-speed meter
  EXPECT_TRUE(form->SystemProbe().TimerActive());
}

TEST_F(Skins, BrokenSkinIsReportedAndTheOtherSettingsStillApply) {
  dir.Write("skin/bad/bad.xml", R"(<skin><window background="missing.bmp"/></skin>)");
  Settings("Skin=skin/bad/bad.xml\nFormX=321\nAlwaysOnTop=0\n");
  Start();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "ファイル " + dir.File("skin/bad/missing.bmp") + " は開けません");
  EXPECT_EQ(form->x(), 321);
  EXPECT_FALSE(form->AlwaysOnTop());
  EXPECT_TRUE(form->SystemProbe().TimerActive()) << "a failed load must not stop the measuring";
  EXPECT_EQ(form->SkinPath(), dir.File("skin/bad/bad.xml"));
}

TEST_F(Skins, MailMeterStartsACheckWhenTheAccountIsComplete) {
  dir.Write("skin/mail/mail.xml", R"(<meter data="mail" left="0" top="0"/>)");
  WriteDigitGlyphs("skin/mail/");
  test::SilentTcpServer mailServer;
  mailServer.Open();
  Settings("Skin=skin/mail/mail.xml\nMailHost=127.0.0.1\nMailUser=a\nMailPass=b\nMailPort=" +
           std::to_string(mailServer.port) + "\n");
  Start();
  EXPECT_TRUE(form->State.MailNeeded);
  EXPECT_EQ(mailServer.Accepted(), 1) << "one check went to the server";
}

TEST_F(Skins, MenuListsEverySkinAndMarksTheCurrentOne) {
  dir.Write("skin/a/a.xml", "<skin/>");
  dir.Write("skin/b/b.xml", "<skin/>");
  dir.Write("skin/readme.xml", "<x/>");
  dir.Write("skin/.hidden/h.xml", "<skin/>");
  dir.Write("skin/.xml", "");
  Settings("Skin=SKIN/A/A.XML\n");
  Start();
  boxes.shown.clear();
  std::vector<std::string> menu = SkinMenu();
  std::sort(menu.begin(), menu.end());
  EXPECT_EQ(menu, (std::vector<std::string>{"a*", "b", "readme"}));
  EXPECT_EQ(SkinMenu().size(), 3u) << "opening the menu twice duplicates nothing";
  // Choosing an entry loads that skin.
  const QList<QAction*> entries = form->Menu().NSkin->actions();
  for (QAction* entry : entries)
    if (entry->text() == "b") entry->trigger();
  EXPECT_EQ(form->SkinPath(), dir.File("skin/b/b.xml"));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(Skins, EmptySkinFolderGivesAnEmptyMenu) {
  Start();
  EXPECT_TRUE(SkinMenu().empty());
}

}  // namespace
}  // namespace kesto

namespace kesto {
namespace {

struct LiveReload : test::MainFormFixture {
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
  QTRY_COMPARE_WITH_TIMEOUT(Shown(), qRgb(0, 0, 255), 3000);
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(LiveReload, BrokenEditIsReportedOnceAndTheWindowKeepsItsSkin) {
  std::filesystem::create_directories(dir.File("skin/live"));
  Background(Qt::red);
  dir.Write("skin/live/live.xml", R"(<window background="bg.bmp"/><graph type="bar" data="cpu" left="0" top="0"/>)");
  Settings("Skin=skin/live/live.xml\n");
  Start();
  ASSERT_EQ(form->Widgets.Bars.size(), 1u);
  dir.Write("skin/live/live.xml", R"(<window background="gone.bmp"/>)");
  QTRY_COMPARE_WITH_TIMEOUT(boxes.shown.size(), std::size_t{1}, 3000);
  EXPECT_EQ(boxes.shown[0].text, "ファイル " + dir.File("skin/live/gone.bmp") + " は開けません");
  EXPECT_EQ(form->Widgets.Bars.size(), 1u) << "the window keeps what it had";
  EXPECT_EQ(Shown(), qRgb(255, 0, 0));
  dir.Write("skin/live/live.xml", R"(<window background="gone.bmp"/> )");  // the same fault again
  QTest::qWait(1000);
  EXPECT_EQ(boxes.shown.size(), 1u);
  // Fixed: loaded again.
  dir.Write("skin/live/live.xml", R"(<window background="bg.bmp"/>)");
  QTRY_COMPARE_WITH_TIMEOUT(form->Widgets.Bars.size(), std::size_t{0}, 3000);
}

}  // namespace
}  // namespace kesto
