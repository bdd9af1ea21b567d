#include <algorithm>

#include "dialogs/command_consent_form.h"
#include "main_form_fixture.h"
#include "settings/settings_file.h"
#include "settings/trusted_skins.h"
#include "support/ui_language_pin.h"

namespace kesto {
namespace {

constexpr const char* kTcpList = "TCP/IP Connections";
constexpr const char* kSettings = "Settings";
constexpr const char* kConsent = "The Skin's Command";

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
  EXPECT_EQ(Opened(kConsent), 0) << "command words need no consent";
  EXPECT_TRUE(started->empty());
  // The command line starts only once the "user" has said so.
  onDialog = [this](QDialog& dialog) {
    EXPECT_TRUE(started->empty()) << "nothing started before the answer";
    dynamic_cast<TCommandConsentForm&>(dialog).ButtonOnce->click();
  };
  form->RunButtonAction("/opt/Tools/Run.SH --Flag 'Two Words'");
  EXPECT_EQ(Opened(kConsent), 1);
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
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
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
  boxes.notices.clear();  // the start's own, of the missing skin
  form->Menu().NSetValue->trigger();
  // The tray is cleared (a picture of nothing), counts the progress in
  // eight pictures and gets the program's icon back.
  const std::vector<std::string> expected = {
      "tray picture",
      "tray picture",
      "tray picture",
      "tray picture",
      "tray picture",
      "tray picture",
      "tray picture",
      "tray picture",
      "tray picture",
      "tray icon",
      "tray message Kestomon: Memory optimised: 2.0 GB → 2.0 GB available (±0.0 GB)"};
  EXPECT_EQ(*desktop, expected);
  EXPECT_FALSE(form->MaxMem().Busy());
  EXPECT_TRUE(boxes.notices.empty());
}

// A run that gets no memory at all says why and what to do, without a box
// that waits; a run that gets some says nothing of the kind.
TEST_F(Commands, AnOptimiserRunThatGetsNoMemorySaysWhy) {
  StartFresh("DefragValue=8\n");
  form->RunDefrag = runOptimiser;
  refuseBlocks = true;
  boxes.notices.clear();  // the start's own, of the missing skin
  form->Menu().NSetValue->trigger();
  ASSERT_EQ(boxes.notices.size(), 1u);
  EXPECT_EQ(boxes.notices[0].text,
            "The memory optimiser could not claim any memory: Cannot allocate memory. Close some programs, or "
            "choose a smaller amount in Settings → Memory.");
  EXPECT_TRUE(boxes.shown.empty());
  refuseBlocks = false;
  form->Menu().NSetValue->trigger();
  EXPECT_EQ(boxes.notices.size(), 1u);
}

}  // namespace
}  // namespace kesto

namespace kesto {
namespace {

// The answers the scripted "user" gives when a skin asks to start a program.
enum class Answer { NotAsked, Cancel, Once, Always };

// A skin of one full-window button that runs a command line.
struct SkinCommands : Commands {
  static constexpr const char* kCommand = "/bin/echo <b>x</b> &amp; y";
  static constexpr const char* kCommandInXml = "/bin/echo &lt;b&gt;x&lt;/b&gt; &amp;amp; y";
  Answer answer = Answer::NotAsked;
  std::vector<std::string> shownCommands, shownSkins;  // what each question showed

  std::string WriteSkin(const std::string& file, const std::string& trailer = "") {
    return dir.Write(file, std::string(R"(<button left="0" top="0" right="40" bottom="40" action=")") + kCommandInXml +
                               "\"/>" + trailer);
  }
  void LoadSkinFile(const std::string& file) {
    QAction item;
    item.setStatusTip(QString::fromStdString(dir.File(file)));
    form->SkinItemClick(&item);
  }
  void Answering() {
    onDialog = [this](QDialog& dialog) {
      auto& question = dynamic_cast<TCommandConsentForm&>(dialog);
      shownCommands.push_back(question.CommandLine->toPlainText().toStdString());
      shownSkins.push_back(question.SkinFile->toPlainText().toStdString());
      switch (answer) {
        case Answer::NotAsked: ADD_FAILURE() << "asked"; break;
        case Answer::Cancel: question.ButtonCancel->click(); break;
        case Answer::Once: question.ButtonOnce->click(); break;
        case Answer::Always: question.ButtonAlways->click(); break;
      }
    };
  }
  void ClickButton() {
    ASSERT_EQ(form->Widgets.Buttons.size(), 1u);
    form->Widgets.Buttons[0]->MouseUp(Qt::LeftButton);
    QCoreApplication::processEvents();  // the action runs once the button's handler is over
  }
};

// The skins of the cases: "a" the one started with, "b" another whose folder
// holds the trusted list's separators and escape character.
constexpr const char* kSkinA = "skin/a/a.xml";
constexpr const char* kSkinB = "skin/b|;%7C/b.xml";

TEST_F(SkinCommands, RunOnlyWithConsent) {
  enum Do { Click, EditSkin, ReloadSkin, Restart, OtherSkin, BackToA };
  struct Step {
    Do what;
    Answer answer = Answer::NotAsked;  // for a click: the answer, NotAsked when no question may come
    bool started = false;              // for a click: whether the command started
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"cancel starts nothing", {{Click, Answer::Cancel, false}, {Click, Answer::Cancel, false}}},
      {"run once asks every time", {{Click, Answer::Once, true}, {Click, Answer::Once, true}}},
      {"always is remembered, also by a window started after it",
       {{Click, Answer::Always, true}, {Click, Answer::NotAsked, true}, {Restart}, {Click, Answer::NotAsked, true}}},
      {"an edited skin asks again, before and after its reload",
       {{Click, Answer::Always, true},
        {EditSkin},
        {Click, Answer::Cancel, false},
        {ReloadSkin},
        {Click, Answer::Once, true},
        {Restart},
        {Click, Answer::Once, true}}},
      {"another skin asks on its own",
       {{Click, Answer::Always, true},
        {OtherSkin},
        {Click, Answer::Always, true},
        {Click, Answer::NotAsked, true},
        {BackToA},
        {Click, Answer::NotAsked, true},
        {Restart},
        {OtherSkin},
        {Click, Answer::NotAsked, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSkin(kSkinA);
    WriteSkin(kSkinB);
    StartFresh(std::string("Skin=") + kSkinA + "\n");
    Answering();
    std::string skin = kSkinA;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i));
      const Step& step = c.steps[i];
      switch (step.what) {
        case Click: {
          const std::size_t askedBefore = shownCommands.size();
          started->clear();
          answer = step.answer;
          ClickButton();
          EXPECT_EQ(shownCommands.size() - askedBefore, step.answer == Answer::NotAsked ? 0u : 1u);
          EXPECT_EQ(*started, step.started ? std::vector<std::string>{std::string("start ") + kCommand}
                                           : std::vector<std::string>{});
          break;
        }
        case EditSkin: WriteSkin(skin, "\n<!-- edited -->"); break;
        case ReloadSkin: LoadSkinFile(skin); break;
        // A new window while the old one still lives: the answer must be in
        // the file before the old window saves anything at its end.
        case Restart: Start(); break;
        case OtherSkin: LoadSkinFile(skin = kSkinB); break;
        case BackToA: LoadSkinFile(skin = kSkinA); break;
      }
    }
    for (std::size_t i = 0; i < shownCommands.size(); ++i) EXPECT_EQ(shownCommands[i], kCommand);
    shownCommands.clear();
    shownSkins.clear();
    Stop();
  }
}

TEST_F(SkinCommands, TheQuestionNamesTheSkinFile) {
  WriteSkin(kSkinA);
  WriteSkin(kSkinB);
  StartFresh(std::string("Skin=") + kSkinA + "\n");
  Answering();
  answer = Answer::Cancel;
  ClickButton();
  LoadSkinFile(kSkinB);
  ClickButton();
  EXPECT_EQ(shownSkins, (std::vector<std::string>{dir.File(kSkinA), dir.File(kSkinB)}));
}

// The trusted list is kept in the settings file at once, next to the keys
// the window already had there.
TEST_F(SkinCommands, AlwaysIsWrittenAtOnce) {
  WriteSkin(kSkinA);
  StartFresh(std::string("Skin=") + kSkinA + "\nMailHost=mail.example\n");
  Answering();
  answer = Answer::Always;
  ClickButton();
  SettingsFile file(SettingsPath());
  EXPECT_NE(file.Read(settings::TrustedSkins).find(*SkinFileHash(dir.File(kSkinA))), std::string::npos);
  EXPECT_EQ(file.Read(settings::MailHost), "mail.example");
}

// The skin may be loaded again while the question is open (the file watcher
// runs in the dialog's event loop): the command shown is the one started,
// though the button that held it is gone.
TEST_F(SkinCommands, ReloadWhileAskingStartsTheCommandShown) {
  WriteSkin(kSkinA);
  StartFresh(std::string("Skin=") + kSkinA + "\n");
  onDialog = [this](QDialog& dialog) {
    LoadSkinFile(kSkinA);
    dynamic_cast<TCommandConsentForm&>(dialog).ButtonOnce->click();
  };
  ClickButton();
  EXPECT_EQ(*started, (std::vector<std::string>{std::string("start ") + kCommand}));
}

}  // namespace
}  // namespace kesto

namespace kesto {
namespace {

// A button whose action opens a dialog, and a skin chosen while that dialog
// is open: the old skin's buttons go while the click is still being handled.
TEST_F(Commands, ASkinChosenFromAButtonsDialogLeavesNoButtonInUse) {
  dir.Write("skin/a/a.xml", R"(<button left="0" top="0" right="40" bottom="40" action="settingwindow"/>)");
  dir.Write("skin/b/b.xml", R"(<button left="0" top="0" right="20" bottom="20" action="hide"/>)");
  StartFresh("Skin=skin/a/a.xml\n");
  form->show();
  ASSERT_EQ(form->Widgets.Buttons.size(), 1u);
  onDialog = [this](QDialog&) {
    QAction item;
    item.setStatusTip(QString::fromStdString(dir.File("skin/b/b.xml")));
    form->SkinItemClick(&item);
  };
  QTest::mouseClick(form->Widgets.Buttons[0], Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(Opened(kSettings), 0) << "the action waits until the button's own handler is over";
  QCoreApplication::processEvents();
  EXPECT_EQ(Opened(kSettings), 1);
  EXPECT_EQ(form->SkinPath(), dir.File("skin/b/b.xml"));
  ASSERT_EQ(form->Widgets.Buttons.size(), 1u);
  EXPECT_EQ(form->Widgets.Buttons[0]->Action, "hide");
}

}  // namespace
}  // namespace kesto
