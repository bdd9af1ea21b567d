// Skins in the main window: loading at start-up and from the skin menu.
#include <QMenu>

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
  for (char d = '0'; d <= '9'; ++d) {
    QImage glyph(4, 6, QImage::Format_RGB32);
    glyph.fill(Qt::white);
    glyph.save(QString::fromStdString(dir.File(std::string("skin/mail/") + d + ".bmp")), "BMP");
  }
  Settings("Skin=skin/mail/mail.xml\nMailHost=127.0.0.1\nMailUser=a\nMailPass=b\nMailPort=1\n");
  traceSteps = true;
  Start();
  EXPECT_TRUE(form->State.MailNeeded);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "CheckMail"), 1);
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
