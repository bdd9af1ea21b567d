// The main window opens its dialogs and applies what the settings dialog says.
#include "dialogs/set_form.h"
#include "main_form_fixture.h"
#include "settings/profile_file.h"
#include "support/ui_language_pin.h"

namespace kesto {
namespace {

using Dialogs = test::MainFormFixture;

// The fixture's dialog runner records each caption in opening order, so index 1 is the settings
// dialog opened second, after About.
TEST_F(Dialogs, MenuEntriesOpenThem) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  Start();
  form->Menu().NAbout->trigger();
  form->Menu().NSet->trigger();
  ASSERT_EQ(dialogs.size(), 2u);
  EXPECT_EQ(dialogs[1], "設定");
}

TEST_F(Dialogs, SettingsOkReachesTheRunningProgramAndTheFile) {
  Settings("RefreshInterval=2000\nMailCheckTime=3\n");
  Start();
  // The callback runs inside the dialog's own run: it edits the fields and presses OK before
  // trigger returns, so the checks below see the applied values.
  onDialog = [](QDialog& dialog) {
    auto& settings = dynamic_cast<TSetForm&>(dialog);
    settings.TkbInterval->setValue(1500);
    settings.EdtSNTP->setText("127.0.0.1");
    settings.EdtHost->setText("pop.local");
    settings.EdtPass->setText("hunter2");
    settings.Button1Click();
  };
  form->Menu().NSet->trigger();
  EXPECT_EQ(form->SystemProbe().RefreshInterval(), 1500);
  EXPECT_EQ(form->State.SNTPServer, "127.0.0.1");
  EXPECT_EQ(form->State.MailHost, "pop.local");
  EXPECT_EQ(form->MailChk().Host(), "pop.local");
  const ProfileFile file(SettingsPath());
  EXPECT_EQ(file.ReadString("Kestomon", "RefreshInterval", ""), "1500");
  EXPECT_EQ(file.ReadString("Kestomon", "SNTPServer", ""), "127.0.0.1");
  // The stored password must not be the plain text; the fixture's keyring has no service, so the
  // file holds the scrambled form, which decrypts back.
  const std::string stored = file.ReadString("Kestomon", "MailPass", "");
  EXPECT_NE(stored, "hunter2");
  EXPECT_EQ(MailPassScrambler().DecryptText(stored), "hunter2") << "no keyring here: the file keeps it";
}

TEST_F(Dialogs, TheChosenInterfaceIsWatchedAndStoredByName) {
  interfaces->interfaces = std::vector<TMibIfRow>{{1, "lo", 0, 0}, {2, "eth0", 0, 0}, {3, "wlan0", 0, 0}};
  interfaces->defaultRoute = "eth0";
  Start();
  // With lo, eth0 and wlan0 listed and eth0 the default route, the dialog preselects eth0; index 2
  // picks wlan0.
  onDialog = [](QDialog& dialog) {
    auto& settings = dynamic_cast<TSetForm&>(dialog);
    EXPECT_EQ(settings.CBDevice->currentText().toStdString(), "eth0") << "the automatic choice is preselected";
    settings.CBDevice->setCurrentIndex(2);
    settings.Button1Click();
  };
  form->Menu().NSet->trigger();
  // NetworkDevice is the zero-based place in the list (2 for wlan0), not the row's own number 3;
  // the name is kept beside it.
  EXPECT_EQ(form->Network().NetworkDevice, 2);
  EXPECT_EQ(form->Network().NetworkDeviceName, "wlan0");
  const ProfileFile file(SettingsPath());
  EXPECT_EQ(file.ReadString("Kestomon", "NetworkDevice", ""), "2");
  EXPECT_EQ(file.ReadString("Kestomon", "NetworkDeviceName", ""), "wlan0");
}

TEST_F(Dialogs, AnUnpluggedInterfaceStaysWatchedForThroughOk) {
  interfaces->interfaces = std::vector<TMibIfRow>{{1, "lo", 0, 0}, {2, "eth0", 0, 0}};
  Settings("NetworkDeviceName=usb0\n");
  Start();
  // OK with the dialog untouched must keep the stored name usb0 although no such interface exists
  // now.
  onDialog = [](QDialog& dialog) { dynamic_cast<TSetForm&>(dialog).Button1Click(); };
  form->Menu().NSet->trigger();
  EXPECT_EQ(form->Network().NetworkDeviceName, "usb0");
  EXPECT_EQ(ProfileFile(SettingsPath()).ReadString("Kestomon", "NetworkDeviceName", ""), "usb0");
  // Plugged in as the third row, usb0 sits at place 2 of lo, eth0, usb0, and the next sample finds
  // it by name.
  interfaces->interfaces->push_back({3, "usb0", 0, 0});
  form->Network().SampleNetwork();
  EXPECT_EQ(form->Network().NetworkDevice, 2) << "found when plugged in";
}

// The hot-key page names the grabber the program runs with.
TEST_F(Dialogs, TheHotKeyPageNamesTheGrabberInUse) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  const struct {
    HotKeyMechanism mechanism;
    const char* lineHas;
  } rows[] = {{HotKeyMechanism::X11Grabs, "X11"},
              {HotKeyMechanism::DesktopPortal, "ショートカット機能"},
              {HotKeyMechanism::None, "kestomon --toggle"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.lineHas);
    // Set before Start, which hands the mechanism to the fake grabber; each row starts a new
    // window.
    hotKeyMechanism = row.mechanism;
    Start();
    QString line;
    onDialog = [&](QDialog& dialog) { line = dynamic_cast<TSetForm&>(dialog).LHotKeyService->text(); };
    form->Menu().NSet->trigger();
    EXPECT_TRUE(line.contains(QString::fromUtf8(row.lineHas))) << line.toStdString();
  }
}

// A key another program held at start is named on the hot-key page; one
// taken on OK is reported after it.
TEST_F(Dialogs, TheHotKeyPageNamesAKeyHeldElsewhere) {
  Settings("HKWindow=Ctrl+Alt+W\nHKDefrag=Ctrl+Super+M\n");
  // Ctrl+Super+M is HKDefrag's key, held at start, so the page warns of it; Ctrl+Alt+Q is only
  // refused once OK assigns it to HKTime.
  hotKeysHeldElsewhere = {SplitHotKey(scCtrl | scSuper | 'M'), SplitHotKey(scCtrl | scAlt | 'Q')};
  Start();
  QString note;
  onDialog = [&](QDialog& dialog) {
    auto& settings = dynamic_cast<TSetForm&>(dialog);
    note = settings.LHotKeyWarning->text();
    settings.HKTime->SetHotKey(scCtrl | scAlt | 'Q');
    settings.Button1Click();
  };
  form->Menu().NSet->trigger();
  EXPECT_TRUE(note.startsWith("Ctrl+Super+M is already used by another program")) << note.toStdString();
  ASSERT_FALSE(boxes.shown.empty());
  // The box after OK names both refused keys, the one from start first.
  EXPECT_NE(boxes.shown.back().text.find("Ctrl+Super+M, Ctrl+Alt+Q"), std::string::npos) << boxes.shown.back().text;
}

}  // namespace
}  // namespace kesto
