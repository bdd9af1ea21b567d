/*
 * Drives the settings dialog TSetForm through FakeSetFormHost, which records each applied setting
 * as a text line in calls, keeps the shown messages and stands in for the keyring. Each test
 * writes an ini file in a temporary folder and opens the form through Open, which also lets the
 * keyring's answer arrive. It then presses OK (Button1Click) or Cancel (Button2Click). Afterwards
 * it compares the saved file, read through KeyLines and ValueOf, and the order of host.calls.
 * Tests that compare visible text pin the Japanese interface for their scope.
 */
#include "dialogs/set_form.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "dialogs/fake_set_form_host.h"
#include "support/temp_dir.h"
#include "support/ui_language_pin.h"

namespace kesto {
namespace {

using test::FakeSetFormHost;
using test::TempDir;

// The settings a user has saved before: every key the dialog reads.
std::string SavedSettings(const FakeSetFormHost& host) {
  // Values are chosen to exercise reading: HKTCP is lowercase in reversed order, ChkAutoCPU is
  // "yes" rather than 1, and AutoMem exceeds 100. The password goes through the host's own
  // EncryptText, so the file holds the scrambled form the dialog expects.
  return "[Kestomon]\n"
         "RefreshInterval=1500\n"
         "SNTPServer=time.example.net\n"
         "HKWindow=Ctrl+Alt+W\n"
         "HKTCP=alt+ctrl+t\n"
         "AutoSetTime=1\n"
         "ChkAutoMem=1\n"
         "ChkAutoTime=0\n"
         "ChkAutoCPU=yes\n"
         "AutoMem=200\n"
         "AutoTime=15\n"
         "AutoCPU=70\n"
         "MailHost=pop.example.net\n"
         "MailUser=alice\n"
         "MailPass=" +
         host.EncryptText("s3cret!") +
         "\n"
         "MailPort=1110\n"
         "MailCheckTime=5\n";
}

// The "key=value" lines of a file in their order, line ends dropped.
std::vector<std::string> KeyLines(const std::string& text) {
  // Collects only lines containing '=', so section headers and comment lines without one drop out.
  // For example, "[Kestomon]\r\nA=1\r\n" gives {"A=1"}.
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // Dropping a trailing carriage return lets files with CRLF line ends compare equal to LF ones.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find('=') != std::string::npos) lines.push_back(line);
  }
  return lines;
}

// rfind with position 0 is a prefix test. Including the '=' keeps key "NetworkDevice" from
// matching "NetworkDeviceName=eth0". The first match wins. "<missing>" separates an absent key
// from one saved with an empty value.
std::string ValueOf(const std::string& text, const std::string& key) {
  for (const std::string& line : KeyLines(text))
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  return "<missing>";
}

// dir is declared before host, so it is built first and dir.File is valid when host is
// initialised.
struct SetFormTest : ::testing::Test {
  TempDir dir;
  FakeSetFormHost host{dir.File("kestomon.ini")};

  std::unique_ptr<TSetForm> Open() {
    auto form = std::make_unique<TSetForm>(host);
    form->show();
    // What the keyring answers meanwhile: no one clicks in no time.
    QCoreApplication::processEvents();
    return form;
  }
  // Reads host.path, not a fixed name, so a test that points the host elsewhere reads that place.
  std::string Saved() const { return test::ReadFile(host.path); }
};

TEST_F(SetFormTest, OpeningShowsTheSavedAndTheRunningSettings) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  // The device index is not in the file, so CBDevice must take it from the host.
  dir.Write("kestomon.ini", SavedSettings(host));
  auto form = Open();

  EXPECT_EQ(form->windowTitle(), "設定");
  // Laid out for its texts, never smaller than for the Japanese ones at first.
  EXPECT_GE(form->width(), 407);
  EXPECT_GE(form->height(), 234);
  EXPECT_EQ(form->TreeView->currentItem()->text(0), "更新間隔");
  EXPECT_EQ(form->PageControl->currentWidget(), form->TabInterval);
  EXPECT_EQ(form->TkbInterval->value(), 1500);
  EXPECT_EQ(form->LInterval->text(), "1500ms");
  EXPECT_EQ(form->focusWidget(), form->TreeView);

  // The three device entries come from the host, not from the file.
  ASSERT_EQ(form->CBDevice->count(), 3);
  EXPECT_EQ(form->CBDevice->itemText(2), "wlan0");
  EXPECT_EQ(form->CBDevice->currentIndex(), 1);  // from the running program, not the file

  EXPECT_EQ(form->EdtSNTP->text(), "time.example.net");
  EXPECT_EQ(form->HKWindow->text(), "Ctrl+Alt+W");
  EXPECT_EQ(form->HKDefrag->text(), "");
  EXPECT_EQ(form->HKTCP->text(), "Ctrl+Alt+T");  // read in any case and order, shown in the stored form
  EXPECT_TRUE(form->ChkAutoSetTime->isChecked());
  EXPECT_TRUE(form->ChkAutoMem->isChecked());
  EXPECT_FALSE(form->ChkAutoTime->isChecked());
  EXPECT_FALSE(form->ChkAutoCPU->isChecked()) << "only the exact text 1 is on";
  EXPECT_EQ(form->EdtAutoMem->Position(), 200) << "a threshold above 100 MB survives opening";
  EXPECT_EQ(form->EdtAutoTime->Position(), 15);
  EXPECT_EQ(form->EdtAutoCPU->Position(), 70);
  EXPECT_EQ(form->EdtHost->text(), "pop.example.net");
  EXPECT_EQ(form->EdtUser->text(), "alice");
  EXPECT_EQ(form->EdtPass->text(), "s3cret!");
  EXPECT_EQ(form->EdtPass->echoMode(), QLineEdit::Password);
  EXPECT_EQ(form->EdtPort->text(), "1110");
  EXPECT_EQ(form->EdtCheckTime->Position(), 5);
  // The file has no NumColor key, so the colour shown is the default blue.
  EXPECT_EQ(form->NumSCB->Color(), RGBColor(0, 0, 255));
  EXPECT_TRUE(host.messages.shown.empty());
  // Opening alone must neither apply nor show anything.
  EXPECT_TRUE(host.calls.empty()) << "opening applies nothing";
}

TEST_F(SetFormTest, MemoryControlsFollowTheMachinesMemory) {
  // The slider's range runs from 0 to the machine's total memory, and the AutoMem box shares the
  // same maximum. The labels follow later slider moves, not just the first value.
  host.totalMemoryMB = 512;
  host.defragValue = 96;
  auto form = Open();
  EXPECT_EQ(form->TrkDefrag->minimum(), 0);
  EXPECT_EQ(form->TrkDefrag->maximum(), 512);
  EXPECT_EQ(form->TrkDefrag->value(), 96);
  EXPECT_EQ(form->LDefrag->text(), "96M");
  EXPECT_EQ(form->EdtAutoMem->Max(), 512);

  form->TrkDefrag->setValue(200);
  EXPECT_EQ(form->LDefrag->text(), "200M");
  form->TkbInterval->setValue(3000);
  EXPECT_EQ(form->LInterval->text(), "3000ms");
}

TEST_F(SetFormTest, TheTreeAloneChoosesThePage) {
  auto form = Open();
  // Rows are out of order, so each selection starts from a different page than the one it should
  // show. page is a pointer to a TSetForm member, applied with .*.
  const struct {
    int child;
    QWidget* TSetForm::*page;
  } rows[] = {{6, &TSetForm::TabMail},    {1, &TSetForm::TabNetwork}, {2, &TSetForm::TabTime},
              {3, &TSetForm::TabDefrag},  {4, &TSetForm::TabDesign},  {5, &TSetForm::TabHotKey},
              {0, &TSetForm::TabInterval}};
  QTreeWidgetItem* root = form->TreeView->topLevelItem(0);
  for (const auto& row : rows) {
    form->TreeView->setCurrentItem(root->child(row.child));
    EXPECT_EQ(form->PageControl->currentWidget(), (*form).*row.page) << root->child(row.child)->text(0).toStdString();
  }
  // Selecting the root item must not switch pages. The last row left TabInterval showing.
  form->TreeView->setCurrentItem(form->TreeView->topLevelItem(0));
  EXPECT_EQ(form->PageControl->currentWidget(), form->TabInterval) << "the root leaves the page as it was";
}

TEST_F(SetFormTest, OkAppliesStepByStepAndWritesInOrder) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  auto form = Open();                         // no file yet: every key at its default
  // OK is pressed on a file that does not exist, so every value is its default.
  form->Button1Click();

  // The apply order is part of the contract. All four hot keys are removed before any is added
  // again. SetMailAccount gets empty host, user and password, then port 110. SetMailSecurity with
  // an empty argument is the automatic choice.
  const std::vector<std::string> expectedCalls = {"SetNetworkDevice 1",
                                                  "SetRefreshInterval 2000",
                                                  "SetSNTPServer ntp.nict.jp",
                                                  "SetNumColor clBlue",
                                                  "SetDefragValue 64 設定値(64MB)",
                                                  "RemoveHotKey 1",
                                                  "RemoveHotKey 2",
                                                  "RemoveHotKey 3",
                                                  "RemoveHotKey 4",
                                                  "AddHotKey 1 ",
                                                  "AddHotKey 2 ",
                                                  "AddHotKey 3 ",
                                                  "AddHotKey 4 ",
                                                  "SetAutoOptions",
                                                  "SetMailAccount    110",
                                                  "SetMailSecurity ",
                                                  "SetMailInterval 600"};
  EXPECT_EQ(host.calls, expectedCalls);

  // The file order differs from the apply order: DefragValue comes before NumColor here. No
  // Language or MailTLS line appears, because untouched automatic choices write nothing.
  const std::vector<std::string> expectedFile = {"NetworkDevice=1",
                                                 "NetworkDeviceName=eth0",
                                                 "RefreshInterval=2000",
                                                 "SNTPServer=ntp.nict.jp",
                                                 "DefragValue=64",
                                                 "NumColor=clBlue",
                                                 "HKWindow=",
                                                 "HKDefrag=",
                                                 "HKTCP=",
                                                 "HKTime=",
                                                 "AutoSetTime=0",
                                                 "ChkAutoMem=0",
                                                 "ChkAutoTime=0",
                                                 "ChkAutoCPU=0",
                                                 "AutoMem=10",
                                                 "AutoTime=30",
                                                 "AutoCPU=80",
                                                 "MailHost=",
                                                 "MailUser=",
                                                 "MailPass=",
                                                 "MailPort=110",
                                                 "MailCheckTime=10"};
  EXPECT_EQ(KeyLines(Saved()), expectedFile);
  // A successful OK accepts the dialog and hides it.
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_FALSE(form->isVisible());
}

TEST_F(SetFormTest, OkSavesWhatTheControlsShow) {
  dir.Write("kestomon.ini", SavedSettings(host));
  auto form = Open();
  form->CBDevice->setCurrentIndex(2);
  form->TkbInterval->setValue(100);
  form->NumSCB->SetColor(RGBColor(255, 0, 0));
  form->HKDefrag->SetHotKey(scCtrl | scAlt | 'D');
  form->ChkAutoCPU->setChecked(true);
  form->EdtAutoMem->SetPosition(300);
  form->EdtPass->setText("n3w pass");
  form->Button1Click();

  // HKTCP was read as "alt+ctrl+t" and is written back in the stored form. MailCheckTime keeps the
  // file's 5, which was not touched.
  const std::string saved = Saved();
  EXPECT_EQ(ValueOf(saved, "NetworkDevice"), "2");
  EXPECT_EQ(ValueOf(saved, "NetworkDeviceName"), "wlan0");
  EXPECT_EQ(ValueOf(saved, "RefreshInterval"), "100");
  EXPECT_EQ(ValueOf(saved, "NumColor"), "clRed");
  EXPECT_EQ(ValueOf(saved, "HKDefrag"), "Ctrl+Alt+D");
  EXPECT_EQ(ValueOf(saved, "HKTCP"), "Ctrl+Alt+T");
  EXPECT_EQ(ValueOf(saved, "ChkAutoCPU"), "1");
  EXPECT_EQ(ValueOf(saved, "AutoMem"), "300");
  EXPECT_EQ(ValueOf(saved, "MailPass"), host.EncryptText("n3w pass"));
  // The plain password must appear nowhere in the file, in any key.
  EXPECT_EQ(saved.find("n3w pass"), std::string::npos) << "the password is stored only scrambled";
  EXPECT_EQ(ValueOf(saved, "MailCheckTime"), "5");

  EXPECT_EQ(host.CallsStarting("SetRefreshInterval"), std::vector<std::string>{"SetRefreshInterval 100"});
  EXPECT_EQ(host.CallsStarting("AddHotKey 2"), std::vector<std::string>{"AddHotKey 2 Ctrl+Alt+D"});
  EXPECT_EQ(host.CallsStarting("SetMailAccount"),
            std::vector<std::string>{"SetMailAccount pop.example.net alice n3w pass 1110"});
  // host.options carries the check boxes and thresholds as applied. AutoSetTime and AutoCPU 70
  // come unchanged from the file.
  EXPECT_TRUE(host.options.AutoSetTime);
  EXPECT_EQ(host.options.AutoMem, 300);
  EXPECT_EQ(host.options.AutoCPU, 70);
  EXPECT_TRUE(host.options.ChkAutoMem);
  EXPECT_TRUE(host.options.ChkAutoCPU);
}

TEST_F(SetFormTest, NoDeviceSelectedIsSavedAsMinusOne) {
  // With no running device, nothing is selected, and OK saves -1 with an empty name.
  host.networkDevice = -1;
  auto form = Open();
  EXPECT_EQ(form->CBDevice->currentIndex(), -1);
  form->Button1Click();
  EXPECT_EQ(ValueOf(Saved(), "NetworkDevice"), "-1");
  EXPECT_EQ(ValueOf(Saved(), "NetworkDeviceName"), "") << "the next start chooses again";
}

TEST_F(SetFormTest, AnUnpluggedInterfaceStaysWatchedFor) {
  // A device name without an index is kept in the file and handed on as -1.
  host.networkDevice = -1;
  host.networkDeviceName = "usb0";
  auto form = Open();
  EXPECT_EQ(form->CBDevice->currentIndex(), -1);
  form->Button1Click();
  EXPECT_EQ(ValueOf(Saved(), "NetworkDevice"), "-1") << "older programs choose for themselves";
  EXPECT_EQ(ValueOf(Saved(), "NetworkDeviceName"), "usb0");
  EXPECT_EQ(host.CallsStarting("SetNetworkDevice"), std::vector<std::string>{"SetNetworkDevice -1"});
}

// What is in a box when OK is pressed counts, committed or not: the range
// is enforced then, not at each key press.
TEST_F(SetFormTest, OkSavesTheTypedValueBroughtIntoRange) {
  // Each row starts from the file's AutoCPU of 70 and replaces the box's text by key presses,
  // without leaving the box. So only OK can commit or clamp it.
  const struct {
    const char* name;
    const char* typed;
    const char* saved;
  } rows[] = {
      {"within the range", "95", "95"},
      {"above the range: the upper bound", "150", "100"},
      {"emptied: the value it had", "", "70"},
  };
  for (const auto& row : rows) {
    dir.Write("kestomon.ini", SavedSettings(host));
    auto form = Open();
    form->EdtAutoCPU->setFocus();
    // Ctrl+A selects the whole text, so Backspace empties the box before typing.
    QTest::keyClick(form->EdtAutoCPU, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form->EdtAutoCPU, Qt::Key_Backspace);
    QTest::keyClicks(form->EdtAutoCPU, row.typed);
    EXPECT_EQ(form->EdtAutoCPU->text().toStdString(), row.typed) << row.name;
    form->Button1Click();
    // 150 is clamped to the upper bound 100, and an emptied box falls back to its earlier 70. The
    // file and the applied options must agree.
    EXPECT_EQ(ValueOf(Saved(), "AutoCPU"), row.saved) << row.name;
    EXPECT_EQ(std::to_string(host.options.AutoCPU), row.saved) << row.name;
  }
}

// The host and its calls outlive each row. So calls are cleared and hasPeriodicTimer is reset
// before each new form.
TEST_F(SetFormTest, PeriodicTimerIsCreatedOnlyWhenCheckedAndMissing) {
  const struct {
    const char* name;
    bool checked;
    bool exists;
    int minutes;
    std::vector<std::string> expected;
  } rows[] = {
      {"checked, none yet", true, false, 15, {"CreatePeriodicDefragTimer 900000"}},
      {"period 0 makes a timer that never fires", true, false, 0, {"CreatePeriodicDefragTimer 0"}},
      {"one exists already", true, true, 15, {}},
      {"unchecked", false, false, 15, {}},
  };
  for (const auto& row : rows) {
    host.calls.clear();
    host.hasPeriodicTimer = row.exists;
    auto form = Open();
    form->ChkAutoTime->setChecked(row.checked);
    form->EdtAutoTime->SetPosition(row.minutes);
    form->Button1Click();
    EXPECT_EQ(host.CallsStarting("CreatePeriodicDefragTimer"), row.expected) << row.name;
  }
}

// Five minutes reach the host as 300 seconds. Only a ready mail setup also gets SetMailCheckTime
// and an immediate CheckMail. Both rows end with the interval.
TEST_F(SetFormTest, MailPollingRestartsOnlyWhenMailIsReady) {
  const struct {
    const char* name;
    bool ready;
    std::vector<std::string> expected;
  } rows[] = {
      {"ready", true, {"SetMailSecurity ", "SetMailCheckTime 300", "SetMailInterval 300", "CheckMail"}},
      {"not ready", false, {"SetMailSecurity ", "SetMailInterval 300"}},
  };
  for (const auto& row : rows) {
    host.calls.clear();
    host.mailReady = row.ready;
    auto form = Open();
    form->EdtCheckTime->SetPosition(5);
    form->Button1Click();
    // What follows the account: the account is in place before readiness is asked.
    const auto account = std::find_if(host.calls.begin(), host.calls.end(),
                                      [](const std::string& c) { return c.rfind("SetMailAccount", 0) == 0; });
    ASSERT_NE(account, host.calls.end()) << row.name;
    // Everything after SetMailAccount is compared exactly, so extra or reordered calls fail the
    // row.
    EXPECT_EQ(std::vector<std::string>(account + 1, host.calls.end()), row.expected) << row.name;
  }
}

// The time server is written as on the command line; a text the time
// command could not use keeps the dialog open on its page, with nothing
// applied or saved.
TEST_F(SetFormTest, TimeServerIsTakenAsHostAndPort) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  struct Row {
    const char* text;
    bool accepted;
  } const rows[] = {
      {"ntp.example.net", true}, {"127.0.0.1:12300", true}, {"[::1]:12300", true}, {"::1", true},   {"", false},
      {"host:", false},          {"host:65536", false},     {"[::1]x", false},     {"[::1", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    dir.Write("kestomon.ini", SavedSettings(host));
    host.calls.clear();
    host.messages.shown.clear();
    auto form = Open();
    // Starting on the interval page makes the jump to TabTime on rejection observable.
    form->TreeView->setCurrentItem(form->TreeView->topLevelItem(0)->child(0));
    form->EdtSNTP->setText(QString::fromStdString(row.text));
    form->Button1Click();
    if (row.accepted) {
      EXPECT_TRUE(host.messages.shown.empty());
      EXPECT_EQ(ValueOf(Saved(), "SNTPServer"), row.text);
      EXPECT_EQ(host.CallsStarting("SetSNTPServer"),
                std::vector<std::string>{std::string("SetSNTPServer ") + row.text});
      continue;
    }
    ASSERT_EQ(host.messages.shown.size(), 1u);
    EXPECT_NE(host.messages.shown[0].text.find("「ホスト名:ポート」"), std::string::npos);
    // A rejection must leave the file byte for byte as written and apply nothing, so the check
    // runs before any apply step.
    EXPECT_EQ(Saved(), SavedSettings(host));
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->PageControl->currentWidget(), form->TabTime);
  }
}

TEST_F(SetFormTest, CancelChangesNothing) {
  // The comment, the CRLF line end and the other section must all survive untouched, which shows
  // Cancel does not rewrite the file.
  const std::string before = SavedSettings(host) + "; a comment the user keeps\r\n[Other]\nKey=1\n";
  dir.Write("kestomon.ini", before);
  auto form = Open();
  form->EdtPass->setText("changed");
  form->TkbInterval->setValue(9000);
  form->Button2Click();
  EXPECT_EQ(Saved(), before);
  EXPECT_TRUE(host.calls.empty());
  EXPECT_EQ(form->result(), QDialog::Rejected);
}

TEST_F(SetFormTest, UnwritableFileShowsTheErrorAndStaysOpen) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  // Pointing the host at the folder itself makes the save fail.
  host.path = dir.Path();                     // a folder cannot be replaced by a file
  auto form = Open();
  form->Button1Click();
  ASSERT_EQ(host.messages.shown.size(), 1u);
  EXPECT_EQ(host.messages.shown[0].text, dir.Path() + " に書き込めません");
  EXPECT_TRUE(form->isVisible());
  EXPECT_NE(form->result(), QDialog::Accepted);
  // Applying comes first, so the full call sequence from the first to the last step runs even
  // though saving fails afterwards.
  EXPECT_EQ(host.calls.front(), "SetNetworkDevice 1") << "the settings were applied before saving";
  EXPECT_EQ(host.calls.back(), "SetMailInterval 600");
}

TEST_F(SetFormTest, NonIntegerValueIsReportedAndTheDialogStillOpens) {
  // Both RefreshInterval and AutoCPU hold non-integers ("7O" has a letter O), but only the first
  // is reported. Each bad key's control shows its default: 2000 and 80.
  dir.Write("kestomon.ini", "[Kestomon]\nRefreshInterval=fast\nAutoCPU=7O\nMailHost=pop.example.net\n");
  auto form = Open();
  ASSERT_EQ(host.messages.shown.size(), 1u) << "one message, for the first bad value";
  EXPECT_NE(host.messages.shown[0].text.find("'fast'"), std::string::npos) << host.messages.shown[0].text;
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->TkbInterval->value(), 2000) << "the bad value's control shows the default";
  EXPECT_EQ(form->EdtAutoCPU->Position(), 80);
  EXPECT_EQ(form->EdtHost->text(), "pop.example.net") << "later keys are still read";
  EXPECT_EQ(form->TrkDefrag->value(), 64) << "the running values still arrive";
  EXPECT_EQ(form->CBDevice->currentIndex(), 1);
}

// The mail page says where the password is kept, as the keyring answered.
TEST_F(SetFormTest, TheMailPageSaysWhereThePasswordIsKept) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  // service, refusal and hold set whether a keyring exists, what it refuses with, and whether its
  // answer is held back. Each row checks the status line and a fragment of its tooltip.
  const struct {
    const char* name;
    bool service;
    const char* refusal;
    bool hold;
    const char* line;
    const char* detail;
  } rows[] = {
      {"no keyring", false, "", false, "保存先: 設定ファイル (キーリングなし)", "暗号化ではありません"},
      {"a keyring", true, "", false, "保存先: キーリング (Secret Service)", "設定ファイルには書きません"},
      {"a refusal", true, "Cannot create an item in a locked collection", false,
       "保存先: 設定ファイル (キーリング拒否)", "Cannot create an item in a locked collection"},
      {"no answer yet", true, "", true, "保存先: キーリングに問い合わせ中…", "ロックされたキーリング"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A new host per row gives each form its own keyring state. The form is not shown, and
    // processEvents alone lets the answer arrive.
    FakeSetFormHost fresh(dir.File("kestomon.ini"));
    fresh.keyring->service = row.service;
    fresh.keyring->refusal = row.refusal;
    fresh.keyring->hold = row.hold;
    TSetForm form(fresh);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.LMailPassword->text().toStdString(), row.line);
    EXPECT_TRUE(form.LMailPassword->toolTip().contains(QString::fromUtf8(row.detail)))
        << form.LMailPassword->toolTip().toStdString();
    EXPECT_TRUE(form.TabMail->isAncestorOf(form.LMailPassword));
  }
}

// While the keyring has not told the password, OK must not take the empty
// box for it: the stored password stays, unless the user typed one.
TEST_F(SetFormTest, APasswordTheKeyringHasNotToldIsLeftAsItIs) {
  // With the answer held back the box is empty. OK then writes no MailPass, and after Release the
  // keyring has only been read, never written.
  host.keyring->service = true;
  host.keyring->entry = "kept";
  host.keyring->hold = true;
  auto form = Open();
  EXPECT_EQ(form->EdtPass->text(), "");
  form->Button1Click();
  EXPECT_EQ(ValueOf(Saved(), "MailPass"), "<missing>");
  host.keyring->Release();
  EXPECT_EQ(host.keyring->entry, "kept");
  EXPECT_EQ(host.keyring->log, std::vector<std::string>{"read"});

  FakeSetFormHost typed(dir.File("kestomon.ini"));
  typed.keyring->service = true;
  typed.keyring->entry = "kept";
  typed.keyring->hold = true;
  TSetForm again(typed);
  again.EdtPass->setText("typed");
  // setText does not emit textEdited in Qt, so the test emits it to mark the password as typed by
  // the user.
  emit again.EdtPass->textEdited("typed");
  again.Button1Click();
  // The held read is released only after OK, so the late answer arrives after the typed password
  // was stored.
  typed.keyring->Release();
  EXPECT_EQ(typed.keyring->entry, "typed");
  EXPECT_EQ(again.EdtPass->text(), "typed") << "the late answer does not overwrite what was typed";
  EXPECT_EQ(ValueOf(Saved(), "MailPass"), "<missing>") << "the keyring has it: the file let go";
}

}  // namespace
}  // namespace kesto
