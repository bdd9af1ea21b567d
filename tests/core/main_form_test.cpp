#include <QWindow>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>

#include "main_form_fixture.h"
#include "settings/profile_file.h"
#include "support/ui_language_pin.h"

namespace kesto {
namespace {

using test::MainFormFixture;

using StartUp = MainFormFixture;
using Shutdown = MainFormFixture;

TEST_F(StartUp, EmptySettingsFileGivesTheDefaults) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  Settings("");
  Start();
  ASSERT_TRUE(boxes.shown.empty());
  EXPECT_EQ(form->SkinPath(), dir.Path() + "/skin/default/default.xml");
  EXPECT_EQ(form->SystemProbe().RefreshInterval(), 2000);
  EXPECT_EQ(form->pos(), QPoint(100, 100));
  EXPECT_TRUE(form->AlwaysOnTop());
  EXPECT_FALSE(form->SnapActive());
  EXPECT_EQ(form->State.TransParency, 0);
  EXPECT_TRUE(form->Menu().transparency[0]->isChecked());
  EXPECT_EQ(form->State.TrayInfo, 0);
  EXPECT_TRUE(form->Menu().tray[0]->isChecked());
  EXPECT_EQ(form->State.NumColor, clBlue);
  EXPECT_EQ(form->State.DefragValue, 8);
  EXPECT_FALSE(form->State.ChkAutoMem);
  EXPECT_EQ(form->PeriodicDefragTimer(), nullptr);
  EXPECT_EQ(form->Network().NetworkDevice, -1);  // no interfaces to choose from
  EXPECT_EQ(form->State.MailInterval, 600);
  EXPECT_EQ(form->State.MailPort, "110");
  EXPECT_EQ(form->State.MailCount, -1);
  EXPECT_EQ(form->State.TotalMemoryMB, 4096);
  EXPECT_EQ(form->Menu().NSetValue->text().toStdString(), "設定値(8MB)");
  // This platform has no resource meters to show in the tray.
  EXPECT_FALSE(form->Menu().NSys->isEnabled());
  EXPECT_FALSE(form->Menu().NGDI->isEnabled());
  EXPECT_FALSE(form->StartupFailed());
  // The tray has the window's menu (a tray host may draw it itself).
  EXPECT_EQ(tray->menu, form->Menu().menu);
}

TEST_F(StartUp, SavedValuesAreApplied) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  Settings(
      "RefreshInterval=500\nFormX=-40\nFormY=5000\nTrayInfo=6\nDefragValue=64\nNumColor=$0080FF00\n"
      "TransParency=30\nSnap=1\nAlwaysOnTop=0\nHKWindow=Ctrl+Alt+W\nHKTime=^F4\nChkAutoMem=1\nAutoMem=100\n"
      "ChkAutoTime=1\nAutoTime=30\nSkin=skin\\mini\\mini.xml\nMailCheckTime=2\n");
  Start();
  ASSERT_TRUE(boxes.shown.empty());
  EXPECT_EQ(form->SystemProbe().RefreshInterval(), 500);
  // Positions off the screen are applied as they are.
  EXPECT_EQ(form->pos(), QPoint(-40, 5000));
  EXPECT_EQ(form->State.TrayInfo, 6);
  EXPECT_TRUE(form->Menu().tray[7]->isChecked());  // "スワップ率" sits at position 7
  EXPECT_EQ(
      std::count_if(form->Menu().tray.begin(), form->Menu().tray.end(), [](QAction* a) { return a->isChecked(); }), 1);
  EXPECT_EQ(form->State.DefragValue, 64);
  EXPECT_EQ(form->State.NumColor, RGBColor(0, 255, 128));
  EXPECT_TRUE(form->Menu().transparency[3]->isChecked());
  EXPECT_TRUE(form->SnapActive());
  EXPECT_FALSE(form->AlwaysOnTop());
  EXPECT_EQ(form->HotKey(1), scCtrl | scAlt | 'W');
  EXPECT_EQ(form->HotKey(4), scCtrl | 0x73);
  EXPECT_EQ(form->HotKey(2), 0);
  EXPECT_TRUE(form->State.ChkAutoMem);
  EXPECT_EQ(form->State.AutoMem, 100);
  ASSERT_NE(form->PeriodicDefragTimer(), nullptr);
  EXPECT_EQ(form->PeriodicDefragTimer()->interval(), 30 * 60000);
  EXPECT_TRUE(form->PeriodicDefragTimer()->isActive());
  EXPECT_EQ(form->SkinPath(), dir.Path() + "/skin/mini/mini.xml");
  EXPECT_EQ(form->State.MailInterval, 120);
}

TEST_F(StartUp, FlagsFollowTheirOwnRule) {
  Settings("Snap=yes\nAlwaysOnTop=yes\n");
  Start();
  EXPECT_FALSE(form->SnapActive()) << "only \"1\" turns snapping on";
  EXPECT_TRUE(form->AlwaysOnTop()) << "only \"0\" turns always-on-top off";
}

TEST_F(StartUp, PeriodOfZeroMinutesCreatesATimerThatNeverFires) {
  Settings("ChkAutoTime=1\nAutoTime=0\n");
  Start();
  ASSERT_NE(form->PeriodicDefragTimer(), nullptr);
  EXPECT_FALSE(form->PeriodicDefragTimer()->isActive());
}

TEST_F(StartUp, HandEditedOutOfRangeValuesAreSafe) {
  Settings("TrayInfo=42\nTransParency=150\n");
  Start();
  EXPECT_EQ(form->State.TrayInfo, 0);
  EXPECT_TRUE(form->Menu().tray[0]->isChecked());
  EXPECT_EQ(form->State.TransParency, 0);
  EXPECT_TRUE(form->Menu().transparency[0]->isChecked());
}

TEST_F(StartUp, NonIntegerValueShowsTheErrorAndCostsOnlyItsKey) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  Settings("RefreshInterval=fast\nFormX=300\nTrayInfo=4\n");
  Start();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "'fast' は有効な整数値ではありません");
  EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Error);
  EXPECT_FALSE(form->StartupFailed());
  EXPECT_EQ(form->SystemProbe().RefreshInterval(), 2000) << "the bad key takes its default";
  EXPECT_EQ(form->pos(), QPoint(300, 100)) << "keys after the bad one are applied";
  EXPECT_EQ(form->State.TrayInfo, 4);
  // The window still appears.
  form->show();
  EXPECT_TRUE(form->isVisible());
}

// One key of each kind the start-up converts holds a text that is no value:
// that key takes its default, every other key is applied, the error is shown
// once, and the shutdown writes back what was read with the bad text untouched.
TEST_F(StartUp, OneBadKeyLosesNothingElse) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  const std::string good = "FormX=300\nFormY=40\nTrayInfo=4\nTransParency=20\nMailCheckTime=3\nNumColor=clRed\n";
  struct Case {
    const char* badLine;  // as the user wrote it, odd spacing and all
    const char* message;
  } cases[] = {
      {"RefreshInterval = fast ", "'fast' は有効な整数値ではありません"},
      {"NumColor=reddish", "'reddish' は有効な整数値ではありません"},
      {"AutoTime=half", "'half' は有効な整数値ではありません"},
      {"FormX= left", "'left' は有効な整数値ではありません"},
      {"TrayInfo=\"four\"", "'four' は有効な整数値ではありません"},
      {"TransParency=20%", "'20%' は有効な整数値ではありません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.badLine);
    // The bad line comes first, so the good keys with the same name do not count.
    const std::string before = "[Kestomon]\n" + std::string(c.badLine) + "\n" + good;
    dir.Write("kestomon.ini", before);
    boxes.shown.clear();
    Start();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, c.message);
    const bool badX = std::string(c.badLine).starts_with("FormX");
    const bool badTray = std::string(c.badLine).starts_with("TrayInfo");
    const bool badTrans = std::string(c.badLine).starts_with("TransParency");
    EXPECT_EQ(form->pos(), QPoint(badX ? 100 : 300, 40));
    EXPECT_EQ(form->State.TrayInfo, badTray ? 0 : 4);
    EXPECT_EQ(form->State.TransParency, badTrans ? 0 : 20);
    EXPECT_EQ(form->State.MailInterval, 180);
    Stop();
    const std::string after = dir.Read("kestomon.ini");
    EXPECT_NE(after.find("\n" + std::string(c.badLine) + "\n"), std::string::npos) << "the bad text was replaced:\n"
                                                                                   << after;
    const ProfileFile file(SettingsPath());
    EXPECT_EQ(file.ReadString("Kestomon", "FormX", ""), badX ? "left" : "300");
    EXPECT_EQ(file.ReadString("Kestomon", "FormY", ""), "40");
    EXPECT_EQ(file.ReadString("Kestomon", "TrayInfo", ""), badTray ? "four" : "4");
    EXPECT_EQ(file.ReadString("Kestomon", "TransParency", ""), badTrans ? "20%" : "20");
  }
}

TEST_F(StartUp, SeveralBadValuesShowTheFirstOnceAndAllFallBack) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  Settings("RefreshInterval=fast\nFormX=left\nFormY=40\n");
  Start();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "'fast' は有効な整数値ではありません");
  EXPECT_EQ(form->SystemProbe().RefreshInterval(), 2000);
  EXPECT_EQ(form->pos(), QPoint(100, 40));
  Stop();
  EXPECT_NE(dir.Read("kestomon.ini").find("\nFormX=left\n"), std::string::npos);
}

TEST_F(Shutdown, ABadValueTheUserChangedIsWritten) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  Settings("FormX=left\nTrayInfo=four\n");
  Start();
  form->move(250, 60);
  form->Menu().tray[7]->trigger();  // "スワップ率"
  Stop();
  const ProfileFile file(SettingsPath());
  EXPECT_EQ(file.ReadString("Kestomon", "FormX", ""), "250");
  EXPECT_EQ(file.ReadString("Kestomon", "TrayInfo", ""), "6");
}

// A settings file that is there but cannot be read is said so, and the
// shutdown leaves it as it is rather than replacing it with the defaults.
TEST_F(StartUp, UnreadableSettingsAreShownAndNotOverwritten) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  struct Case {
    const char* name;
    bool failsForRoot;  // root reads a file of mode 000 all the same
    std::function<void(const std::string&)> make;
  } cases[] = {
      {"a folder in its place", true, [](const std::string& path) { std::filesystem::create_directory(path); }},
      {"mode 000", false,
       [this](const std::string& path) {
         dir.Write("kestomon.ini", "[Kestomon]\nFormX=300\nMailPass=secret\n");
         std::filesystem::permissions(path, std::filesystem::perms::none);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.failsForRoot && ::geteuid() == 0) {
      std::cout << "row \"" << c.name << "\" left out: root reads a file of mode 000\n";
      continue;
    }
    std::filesystem::remove_all(SettingsPath());
    c.make(SettingsPath());
    const auto before = std::filesystem::status(SettingsPath());
    boxes.shown.clear();
    Start();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "ファイル " + SettingsPath() + " は読めません");
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Error);
    EXPECT_EQ(form->pos(), QPoint(100, 100)) << "the defaults stand in";
    form->move(5, 5);
    Stop();
    EXPECT_EQ(boxes.shown.size(), 1u) << "the shutdown said more";
    const auto after = std::filesystem::status(SettingsPath());
    EXPECT_EQ(after.type(), before.type());
    EXPECT_EQ(after.permissions(), before.permissions());
    std::filesystem::permissions(SettingsPath(), std::filesystem::perms::owner_all);
    if (after.type() == std::filesystem::file_type::regular) {
      EXPECT_EQ(dir.Read("kestomon.ini"), "[Kestomon]\nFormX=300\nMailPass=secret\n");
    }
  }
}

TEST_F(StartUp, OrderOfTheSteps) {
  Settings("TrayInfo=4\nTransParency=20\nHKWindow=Ctrl+W\nHKTime=Ctrl+T\n");
  Start();
  const std::vector<std::string> expected = {
      "top on",                                      // the window's design keeps it on top
      "tray icon",                                   // the program's icon, before the settings are read
      "grab 1",       "grab 2", "grab 3", "grab 4",  // the hot keys, in their order
      "flush",                                       // the saved transparency, sent at once
      "tray picture",                                // the tray choice draws the number at once
  };
  EXPECT_EQ(*desktop, expected);
}

struct InterfaceCase {
  const char* name;
  const char* settings;
  std::vector<std::string> interfaces;  // the table's names, in its order
  std::string defaultRoute;             // the default route's interface; empty for none
  std::int32_t position;                // watched at start
  std::string watchedName;
};

TEST_F(StartUp, ChoosesTheNetworkInterface) {
  const InterfaceCase cases[] = {
      {"nothing stored: the default route's interface, wherever it stands",
       "",
       {"lo", "ifb0", "docker0", "wlp2s0"},
       "wlp2s0",
       3,
       "wlp2s0"},
      {"nothing stored, no default route: none", "", {"lo", "eth0"}, "", -1, ""},
      {"a stored name wins over a position that moved",
       "NetworkDevice=1\nNetworkDeviceName=eth0\n",
       {"lo", "tun0", "eth0"},
       "tun0",
       2,
       "eth0"},
      {"a stored name not present now is kept for when it comes",
       "NetworkDeviceName=usb0\n",
       {"lo", "eth0"},
       "eth0",
       -1,
       "usb0"},
      {"an older file's position is kept and its row's name followed from then on",
       "NetworkDevice=1\n",
       {"lo", "eth0", "wlan0"},
       "wlan0",
       1,
       "eth0"},
      {"an older file's position without a row stays as it is", "NetworkDevice=3\n", {"eth0"}, "eth0", 3, ""},
  };
  for (const InterfaceCase& c : cases) {
    interfaces->interfaces = std::vector<TMibIfRow>{};
    for (std::size_t i = 0; i < c.interfaces.size(); ++i)
      interfaces->interfaces->push_back(TMibIfRow{static_cast<std::uint32_t>(i + 1), c.interfaces[i], 0, 0});
    interfaces->defaultRoute = c.defaultRoute;
    Settings(c.settings);
    Start();
    EXPECT_EQ(form->Network().NetworkDevice, c.position) << c.name;
    EXPECT_EQ(form->Network().NetworkDeviceName, c.watchedName) << c.name;
    Stop();
  }
}

TEST_F(StartUp, TheWatchedInterfaceIsFollowedByItsName) {
  interfaces->interfaces = std::vector<TMibIfRow>{{1, "lo", 0, 0}, {2, "eth0", 0, 0}};
  interfaces->defaultRoute = "eth0";
  Settings("");
  Start();
  ASSERT_EQ(form->Network().NetworkDevice, 1);
  // A VPN comes up before it: the meter stays on eth0.
  interfaces->interfaces = std::vector<TMibIfRow>{{1, "lo", 0, 0}, {3, "tun0", 0, 0}, {2, "eth0", 0, 0}};
  form->Network().SampleNetwork();
  EXPECT_EQ(form->Network().NetworkDevice, 2);
  // Unplugged: nothing is watched, and plugged in again it is found.
  interfaces->interfaces = std::vector<TMibIfRow>{{1, "lo", 0, 0}, {3, "tun0", 0, 0}};
  form->Network().SampleNetwork();
  EXPECT_EQ(form->Network().NetworkDevice, -1);
  interfaces->interfaces = std::vector<TMibIfRow>{{1, "lo", 0, 0}, {4, "eth0", 0, 0}, {3, "tun0", 0, 0}};
  form->Network().SampleNetwork();
  EXPECT_EQ(form->Network().NetworkDevice, 1);
}

TEST_F(Shutdown, WritesTheWindowKeysInOrder) {
  Start();
  form->move(321, 123);
  Stop();
  EXPECT_EQ(dir.Read("kestomon.ini"),
            "[Kestomon]\nFormX=321\nFormY=123\nTrayInfo=0\nTransParency=0\nSnap=0\n"
            "Skin=skin\\default\\default.xml\nAlwaysOnTop=1\n");
}

TEST_F(Shutdown, KeepsTheOtherKeys) {
  Settings("MailHost=pop.example\nTrayInfo=6\n; a comment\n");
  Start();
  Stop();
  const ProfileFile file(SettingsPath());
  EXPECT_EQ(file.ReadString("Kestomon", "MailHost", ""), "pop.example");
  EXPECT_EQ(file.ReadString("Kestomon", "TrayInfo", ""), "6");
  EXPECT_NE(dir.Read("kestomon.ini").find("; a comment\n"), std::string::npos);
}

TEST_F(Shutdown, TrayChoiceSurvivesARestart) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  Start();
  form->Menu().tray[7]->trigger();  // "スワップ率"
  EXPECT_EQ(form->State.TrayInfo, 6);
  Stop();
  Start();
  EXPECT_EQ(form->State.TrayInfo, 6);
  EXPECT_TRUE(form->Menu().tray[7]->isChecked());
}

TEST_F(Shutdown, WriteFailureIsShownAndTheProgramStillEnds) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  Start();
  // A folder where the file should be makes the replacement fail.
  std::filesystem::create_directory(SettingsPath());
  Stop();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, SettingsPath() + " に書き込めません");
}

}  // namespace
}  // namespace kesto
