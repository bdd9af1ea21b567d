// The settings dialog's hot-key page (warnings for common shortcuts, keys
// another program holds) and the ranges of its numbers.
#include <QTest>

#include <gtest/gtest.h>

#include "dialogs/common_shortcuts.h"
#include "dialogs/fake_set_form_host.h"
#include "dialogs/set_form.h"
#include "support/temp_dir.h"

namespace kesto {
namespace {

using test::FakeSetFormHost;
using test::TempDir;

// Each Open rewrites the settings file and builds a new TSetForm on the same host, so host fields
// set beforehand, such as takenAtStart or hotKeyService, apply to that form. processEvents lets
// the shown form finish its layout.
struct SetFormKeysTest : ::testing::Test {
  TempDir dir;
  FakeSetFormHost host{dir.File("kestomon.ini")};

  std::unique_ptr<TSetForm> Open(const std::string& settings = "[Kestomon]\n") {
    dir.Write("kestomon.ini", settings);
    auto form = std::make_unique<TSetForm>(host);
    form->show();
    QCoreApplication::processEvents();
    return form;
  }
  // Searches for "\nKEY=" so the match starts a line and a longer key ending in KEY cannot match.
  // start skips the newline and the '=' (key.size() + 2). With no line break after the value,
  // find_first_of gives npos and substr takes the rest of the file; "\nHKTCP=F9\n" gives "F9".
  std::string Saved(const std::string& key) const {
    const std::string text = test::ReadFile(host.path);
    const auto at = text.find("\n" + key + "=");
    if (at == std::string::npos) return "<missing>";
    const auto start = at + key.size() + 2;
    return text.substr(start, text.find_first_of("\r\n", start) - start);
  }
};

TEST_F(SetFormKeysTest, ACommonShortcutIsNamedBesideTheBoxes) {
  auto form = Open("[Kestomon]\nHKWindow=Ctrl+Alt+W\n");
  // child(5) of the first top-level tree item is the hot-key page, as the next assertion confirms.
  form->TreeView->setCurrentItem(form->TreeView->topLevelItem(0)->child(5));
  ASSERT_EQ(form->PageControl->currentWidget(), form->TabHotKey);
  EXPECT_TRUE(form->LHotKeyService->isVisible());
  EXPECT_FALSE(form->LHotKeyWarning->isVisible());

  form->HKDefrag->setFocus();
  // A common shortcut in HKDefrag replaces the service line with the warning, and the box gets the
  // same text as its tooltip.
  QTest::keyClick(form->HKDefrag, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(form->HKDefrag->text(), "Ctrl+C");
  EXPECT_TRUE(form->LHotKeyWarning->isVisible());
  EXPECT_FALSE(form->LHotKeyService->isVisible()) << "the warning takes the service line's place";
  EXPECT_EQ(form->LHotKeyWarning->text(), "Ctrl+C is a common shortcut (Copy): it will stop working elsewhere.");
  EXPECT_EQ(form->HKDefrag->toolTip(), form->LHotKeyWarning->text());

  // The box changed last is the one spoken of; the others keep their tooltip.
  QTest::keyClick(form->HKTCP, Qt::Key_L, Qt::MetaModifier);
  EXPECT_EQ(form->LHotKeyWarning->text().toStdString(),
            "Super+L is a common shortcut (Lock the screen): it will stop working elsewhere.");
  // F9 is not a common shortcut, so the label falls back to HKDefrag, the one box still warning.
  QTest::keyClick(form->HKTCP, Qt::Key_F9);
  EXPECT_EQ(form->LHotKeyWarning->text(), form->HKDefrag->toolTip()) << "back to the one still common";
  QTest::keyClick(form->HKDefrag, Qt::Key_Delete);
  EXPECT_FALSE(form->LHotKeyWarning->isVisible());
  EXPECT_TRUE(form->LHotKeyService->isVisible());
  EXPECT_EQ(form->HKDefrag->toolTip(), "");

  // A common shortcut is a warning, not a refusal: it is saved.
  QTest::keyClick(form->HKTime, Qt::Key_T, Qt::ControlModifier | Qt::AltModifier);
  // Button1Click is OK, and the common-shortcut warning does not stop the save.
  form->Button1Click();
  EXPECT_EQ(Saved("HKTime"), "Ctrl+Alt+T");
  EXPECT_EQ(Saved("HKTCP"), "F9");
}

// The longest warning still fits the place under the boxes.
TEST_F(SetFormKeysTest, EveryWarningFitsUnderTheBoxes) {
  auto form = Open();
  const QLabel* label = form->LHotKeyWarning;
  // Each warning is measured wrapped at the label's width inside a very tall rectangle, so only
  // the height it needs is compared.
  for (ShortCut shortCut : CommonShortcuts()) {
    const QString warning = CommonShortcutWarning(shortCut);
    SCOPED_TRACE(warning.toStdString());
    const QRect needed =
        label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 10000), Qt::TextWordWrap, warning);
    EXPECT_LE(needed.height(), label->height());
  }
  // And the note on a key held elsewhere, with the longest key text there is.
  host.takenAtStart = {1};
  auto held = Open("[Kestomon]\nHKWindow=Shift+Ctrl+Alt+Super+PgDn\n");
  const QLabel* note = held->LHotKeyWarning;
  ASSERT_TRUE(note->text().startsWith("Shift+Ctrl+Alt+Super+PgDn is already used"));
  EXPECT_LE(
      note->fontMetrics().boundingRect(QRect(0, 0, note->width(), 10000), Qt::TextWordWrap, note->text()).height(),
      note->height());
}

// OK both saves the text and registers the key with the host, where AddHotKey 1 is HKWindow's
// registration. Reopening from the saved file restores the same ShortCut.
TEST_F(SetFormKeysTest, SuperAndEveryModifierAreSavedAndRegistered) {
  auto form = Open();
  QTest::keyClick(form->HKWindow, Qt::Key_M, Qt::ControlModifier | Qt::MetaModifier);
  form->Button1Click();
  EXPECT_EQ(Saved("HKWindow"), "Ctrl+Super+M");
  EXPECT_EQ(host.CallsStarting("AddHotKey 1"), std::vector<std::string>{"AddHotKey 1 Ctrl+Super+M"});
  auto again = Open(test::ReadFile(host.path));
  EXPECT_EQ(again->HKWindow->text(), "Ctrl+Super+M");
  EXPECT_EQ(again->HKWindow->HotKey(), scCtrl | scSuper | 'M');
}

// X11 refuses a key another program has grabbed; after OK the user learns
// which and what to do. The settings are saved all the same.
TEST_F(SetFormKeysTest, KeysAnotherProgramHoldsAreReportedAfterOk) {
  const struct {
    const char* name;
    SetFormHost::HotKeyService service;
    std::vector<ShortCut> taken;
    const char* message;  // "" for none
  } rows[] = {
      {"one taken",
       SetFormHost::HotKeyService::X11Grabs,
       {scCtrl | scAlt | 'W'},
       "Another program already uses Ctrl+Alt+W, so it does not work as a hot key here. Choose another key on the "
       "hot-key page, or free it in that program."},
      {"two taken",
       SetFormHost::HotKeyService::X11Grabs,
       {scCtrl | scAlt | 'W', 0x78},
       "Other programs already use Ctrl+Alt+W, F9, so they do not work as hot keys here. Choose other keys on the "
       "hot-key page, or free them in those programs."},
      {"all free", SetFormHost::HotKeyService::X11Grabs, {}, ""},
      // The desktop's service answers later, and with no service the page says so already.
      {"desktop portal", SetFormHost::HotKeyService::DesktopPortal, {scCtrl | scAlt | 'W'}, ""},
      {"no service", SetFormHost::HotKeyService::None, {scCtrl | scAlt | 'W'}, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    host.hotKeyService = row.service;
    host.takenHotKeys = row.taken;
    // The host is shared by all rows, so the messages from the previous row are cleared first.
    host.messages.shown.clear();
    auto form = Open("[Kestomon]\nHKWindow=Ctrl+Alt+W\nHKTCP=F9\n");
    form->Button1Click();
    EXPECT_EQ(Saved("HKWindow"), "Ctrl+Alt+W");
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // Only X11Grabs reports taken keys after OK. In every row the settings are still saved and the
    // dialog accepted.
    if (*row.message == '\0') {
      EXPECT_TRUE(host.messages.shown.empty());
      continue;
    }
    ASSERT_EQ(host.messages.shown.size(), 1u);
    EXPECT_EQ(host.messages.shown[0].text, row.message);
    EXPECT_EQ(host.messages.shown[0].icon, MsgIcon::Warning);
  }
}

// The next opening says so too, beside the boxes, until the key is changed.
TEST_F(SetFormKeysTest, AKeyHeldElsewhereIsNamedWhenTheDialogOpens) {
  // takenAtStart {2} marks HKDefrag, whose key the note names.
  host.takenAtStart = {2};
  auto form = Open("[Kestomon]\nHKWindow=Ctrl+Alt+W\nHKDefrag=Ctrl+Super+M\n");
  const std::string note = "Ctrl+Super+M is already used by another program and does nothing here; choose another key.";
  EXPECT_EQ(form->LHotKeyWarning->text().toStdString(), note);
  EXPECT_FALSE(form->LHotKeyWarning->isHidden());
  EXPECT_TRUE(form->LHotKeyService->isHidden());
  EXPECT_EQ(form->HKDefrag->toolTip().toStdString(), note);
  EXPECT_EQ(form->HKWindow->toolTip(), "");
  // Changing the key hides the note, and choosing the held key again brings it back.
  QTest::keyClick(form->HKDefrag, Qt::Key_N, Qt::ControlModifier | Qt::MetaModifier);
  EXPECT_TRUE(form->LHotKeyWarning->isHidden()) << "the new key may well be free";
  EXPECT_FALSE(form->LHotKeyService->isHidden());
  QTest::keyClick(form->HKDefrag, Qt::Key_M, Qt::ControlModifier | Qt::MetaModifier);
  EXPECT_EQ(form->LHotKeyWarning->text().toStdString(), note) << "the same key again is still held";
}

// Stored values below 100 show as 100 and values above 10000 as 10000, and opening writes nothing
// back. Right steps by 100 and PageUp by 1000 (200 to 1200), and a drag to 2345 lands on 2300.
TEST_F(SetFormKeysTest, RefreshIntervalStartsAt100MsInSteps) {
  const struct {
    const char* stored;
    int shown;
  } rows[] = {{"0", 100}, {"50", 100}, {"100", 100}, {"1234", 1234}, {"20000", 10000}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.stored);
    auto form = Open(std::string("[Kestomon]\nRefreshInterval=") + row.stored + "\n");
    EXPECT_EQ(form->TkbInterval->value(), row.shown);
    EXPECT_EQ(Saved("RefreshInterval"), row.stored) << "opening leaves the file as it is";
  }
  auto form = Open("[Kestomon]\nRefreshInterval=0\n");
  EXPECT_EQ(form->TkbInterval->minimum(), 100);
  form->TkbInterval->setFocus();
  QTest::keyClick(form->TkbInterval, Qt::Key_Right);
  EXPECT_EQ(form->TkbInterval->value(), 200);
  QTest::keyClick(form->TkbInterval, Qt::Key_PageUp);
  EXPECT_EQ(form->TkbInterval->value(), 1200);
  EXPECT_EQ(form->LInterval->text(), "1200ms");
  // A drag lands on a step.
  form->TkbInterval->setSliderDown(true);
  form->TkbInterval->setSliderPosition(2345);
  form->TkbInterval->triggerAction(QAbstractSlider::SliderMove);
  form->TkbInterval->setSliderDown(false);
  EXPECT_EQ(form->TkbInterval->value(), 2300);
  form->Button1Click();
  EXPECT_EQ(Saved("RefreshInterval"), "2300");
}

// Enter in a number box commits it and is the dialog's OK, as in any dialog.
TEST_F(SetFormKeysTest, EnterInANumberBoxCommitsAndSaves) {
  // Ctrl+A selects the old 70 so that typing replaces it. 150 is above the processor load's range
  // of 0 to 100, so when Return accepts the dialog the value is saved as 100.
  auto form = Open("[Kestomon]\nAutoCPU=70\n");
  form->TreeView->setCurrentItem(form->TreeView->topLevelItem(0)->child(3));
  form->EdtAutoCPU->setFocus();
  QTest::keyClick(form->EdtAutoCPU, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(form->EdtAutoCPU, "150");
  QTest::keyClick(form->EdtAutoCPU, Qt::Key_Return);
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(Saved("AutoCPU"), "100");
}

// The memory maximum follows host.totalMemoryMB, which must be set before the form opens.
TEST_F(SetFormKeysTest, NumberRanges) {
  host.totalMemoryMB = 16000;
  auto form = Open();
  const struct {
    const char* name;
    TEditUpDown* box;
    int min, max;
  } rows[] = {
      {"memory threshold: the machine's memory", form->EdtAutoMem, 0, 16000},
      {"optimiser period: up to half a day", form->EdtAutoTime, 0, 720},
      {"processor load: a percentage", form->EdtAutoCPU, 0, 100},
      {"mail period: up to a day", form->EdtCheckTime, 0, 1440},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.box->Min(), row.min);
    EXPECT_EQ(row.box->Max(), row.max);
  }
}

// An empty port and a service name are accepted and saved as typed. A number outside 1 to 65535,
// or digits followed by other text, stops OK with one message, leaves the dialog open on the mail
// page and writes no MailPort.
TEST_F(SetFormKeysTest, TheMailPortIsANumberFrom1To65535OrAServiceName) {
  const struct {
    const char* port;
    bool accepted;
  } rows[] = {{"110", true}, {"1", true},      {"65535", true},  {"pop3s", true}, {"", true},
              {"0", false},  {"65536", false}, {"99999", false}, {"1x", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.port);
    host.messages.shown.clear();
    auto form = Open();
    form->EdtPort->setText(row.port);
    form->Button1Click();
    if (row.accepted) {
      EXPECT_TRUE(host.messages.shown.empty());
      EXPECT_EQ(Saved("MailPort"), row.port);
      continue;
    }
    ASSERT_EQ(host.messages.shown.size(), 1u);
    EXPECT_EQ(host.messages.shown[0].text, "The POP3 port must be a number from 1 to 65535.");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->PageControl->currentWidget(), form->TabMail);
    EXPECT_EQ(Saved("MailPort"), "<missing>");
  }
}

}  // namespace
}  // namespace kesto
