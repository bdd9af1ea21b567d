#include <algorithm>

#include "main_form_fixture.h"

namespace kesto {
namespace {

constexpr const char* kTcpList = "TCP/IP接続一覧";
constexpr const char* kSettings = "設定";

struct Commands : test::MainFormFixture {
  // Starts the window; what the start-up logged is forgotten.
  void StartFresh(const std::string& keys = "") {
    Settings(keys);
    Start();
    desktop->clear();
  }
};

TEST_F(Commands, ButtonWordsIgnoreCaseAndCommandLinesKeepIt) {
  StartFresh();
  form->show();
  form->RunButtonAction("EXIT");
  EXPECT_EQ(terminated, 1);
  form->RunButtonAction("Hide");
  EXPECT_FALSE(form->isVisible());
  form->RunButtonAction("hide");
  EXPECT_TRUE(form->isVisible());
  form->RunButtonAction("DeFrag");
  EXPECT_EQ(defrags, 1);
  form->RunButtonAction("TcpWindow");
  EXPECT_EQ(Opened(kTcpList), 1);
  form->RunButtonAction("settingWINDOW");
  EXPECT_EQ(Opened(kSettings), 1);
  UseSilentTimeServer();
  form->RunButtonAction("Settime");
  EXPECT_EQ(silentTimeServer.Received(), 1) << "one time query went out";
  form->RunButtonAction("/opt/Tools/Run.SH --Flag 'Two Words'");
  EXPECT_EQ(*started, (std::vector<std::string>{"start /opt/Tools/Run.SH --Flag 'Two Words'"}));
}

TEST_F(Commands, TimeQueryRunsOnceUntilItEnds) {
  StartFresh("HKTime=Ctrl+T\n");
  UseSilentTimeServer();
  form->RunButtonAction("settime");
  form->RunButtonAction("settime");
  form->HookHotKeyHotKey(4);
  Click(form->Menu().NTime);
  EXPECT_EQ(silentTimeServer.Received(), 1) << "one time query went out";
  EXPECT_FALSE(form->Menu().NTime->isEnabled());
}

TEST_F(Commands, DisabledEntriesBlockTheirButtonsButNotTheDefragHotKey) {
  StartFresh();
  form->Menu().NSetValue->setEnabled(false);
  form->Menu().NTCP->setEnabled(false);
  form->RunButtonAction("defrag");
  form->RunButtonAction("tcpwindow");
  form->HookHotKeyHotKey(3);
  EXPECT_EQ(defrags, 0);
  EXPECT_EQ(Opened(kTcpList), 0);
  form->HookHotKeyHotKey(2);  // the optimiser itself, not the menu entry
  EXPECT_EQ(defrags, 1);
}

TEST_F(Commands, HotKeys) {
  StartFresh();
  form->show();
  form->HookHotKeyHotKey(1);
  EXPECT_FALSE(form->isVisible());
  form->HookHotKeyHotKey(1);
  EXPECT_TRUE(form->isVisible());
  form->HookHotKeyHotKey(3);
  EXPECT_EQ(Opened(kTcpList), 1);
  form->HookHotKeyHotKey(5);
  form->HookHotKeyHotKey(0);
  EXPECT_EQ(Opened(kTcpList), 1);
  EXPECT_EQ(defrags, 0);
}

TEST_F(Commands, TrayChoiceIsTheTagNotThePosition) {
  StartFresh();
  struct Case {
    int position;
    int tag;
  } cases[] = {{7, 6}, {6, 9}, {8, 7}, {9, 8}, {4, 4}, {10, 10}, {0, 0}};
  for (const Case& c : cases) {
    form->Menu().tray[static_cast<std::size_t>(c.position)]->trigger();
    EXPECT_EQ(form->State.TrayInfo, c.tag) << "position " << c.position;
    EXPECT_EQ(
        std::count_if(form->Menu().tray.begin(), form->Menu().tray.end(), [](QAction* a) { return a->isChecked(); }),
        1);
  }
}

TEST_F(Commands, MailChoiceChecksOnlyWithACompleteAccount) {
  StartFresh("MailHost=127.0.0.1\nMailUser=alice\nMailPort=110\nMailCheckTime=3\n");  // no password
  form->Menu().tray[10]->trigger();
  EXPECT_TRUE(form->State.MailNeeded);
  EXPECT_FALSE(form->MailChk().Checking());
  EXPECT_EQ(form->MailChk().CheckTime(), 0) << "no polling without a password";
  form->State.MailPass = "secret";
  form->Menu().tray[10]->trigger();
  EXPECT_TRUE(form->MailChk().Checking());
  EXPECT_EQ(form->MailChk().CheckTime(), 180) << "polling every 3 minutes";
  // Back to nothing: no mail meter in the skin, so polling stops.
  form->Menu().tray[0]->trigger();
  EXPECT_FALSE(form->State.MailNeeded);
  EXPECT_EQ(form->MailChk().CheckTime(), 0);
  EXPECT_EQ(Count("tray icon"), 1) << "the program's icon is back in the tray";
}

TEST_F(Commands, TrayChoiceRedrawsAtOnce) {
  StartFresh();
  form->Menu().tray[4]->trigger();
  EXPECT_EQ(Count("tray picture"), 1);
}

TEST_F(Commands, SettingsStopThePeriodicOptimisation) {
  StartFresh("ChkAutoTime=1\nAutoTime=5\n");
  ASSERT_NE(form->PeriodicDefragTimer(), nullptr);
  form->Menu().NSet->trigger();
  EXPECT_EQ(form->PeriodicDefragTimer(), nullptr);
  EXPECT_EQ(Opened(kSettings), 1);
}

TEST_F(Commands, DefragCaptionsFollowTheMemorySize) {
  machine->memory = test::MemoryMB(511, 100);
  Settings("DefragValue=32\n");
  Start();
  const auto& entries = form->Menu().defragPercent;
  EXPECT_EQ(entries[0]->text().toStdString(), "10%(51MB)");
  EXPECT_EQ(entries[1]->text().toStdString(), "20%(102MB)");
  EXPECT_EQ(entries[9]->text().toStdString(), "100%(511MB)");
  EXPECT_EQ(form->Menu().NSetValue->text().toStdString(), "設定値(32MB)");
}

TEST_F(Commands, SnapAndTopMenuEntriesToggle) {
  StartFresh();
  EXPECT_FALSE(form->SnapActive());
  form->Menu().NSnap->trigger();
  EXPECT_TRUE(form->SnapActive());
  EXPECT_TRUE(form->AlwaysOnTop());
  form->Menu().NTop->trigger();
  EXPECT_FALSE(form->AlwaysOnTop());
}

}  // namespace
}  // namespace kesto

namespace kesto {
namespace {

TEST_F(Commands, OptimisationEntriesAskForTheirShareOfTheMemoryNow) {
  machine->memory = test::MemoryMB(256, 100);
  Settings("DefragValue=12\n");
  Start();
  machine->memory = test::MemoryMB(512, 100);  // the probe's figure at the click counts
  form->SystemProbe().Refresh();
  struct Case {
    std::size_t entry;
    std::int64_t megabytes;
  } cases[] = {{2, 153}, {0, 51}, {9, 512}};
  for (const Case& c : cases) {
    form->Menu().defragPercent[c.entry]->trigger();
    EXPECT_EQ(lastDefragMB, c.megabytes) << "entry " << c.entry;
  }
  form->Menu().NSetValue->trigger();
  EXPECT_EQ(lastDefragMB, 12);
}

TEST_F(Commands, OptimiserRunCountsTheTrayUpTo100) {
  StartFresh("DefragValue=8\n");
  form->RunDefrag = runOptimiser;
  form->Menu().NSetValue->trigger();
  // The tray is cleared (a picture of nothing), counts the progress in
  // eight pictures and gets the program's icon back.
  const std::vector<std::string> expected = {"tray picture", "tray picture", "tray picture", "tray picture",
                                             "tray picture", "tray picture", "tray picture", "tray picture",
                                             "tray picture", "tray icon"};
  EXPECT_EQ(*desktop, expected);
  EXPECT_FALSE(form->MaxMem().Busy());
}

}  // namespace
}  // namespace kesto
