// The settings dialog's "start with the session" box and the autostart entry
// it writes, with $XDG_CONFIG_HOME pointed at a fresh folder.
#include "dialogs/autostart.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

#include "dialogs/fake_set_form_host.h"
#include "dialogs/set_form.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/ui_language_pin.h"

namespace kesto {
namespace {

using test::FakeSetFormHost;
using test::TempDir;

using test::ScopedEnv;

// Each test gets a fresh TempDir, and XDG_CONFIG_HOME points at dir/config, so the entry lands in
// dir/config/autostart. Members are initialized in declaration order, so `dir` must stay first:
// `config`, `host` and `entry` all take their paths from it.
struct AutostartBox : ::testing::Test {
  TempDir dir;
  ScopedEnv config{"XDG_CONFIG_HOME", dir.File("config")};
  FakeSetFormHost host{dir.File("kestomon.ini")};
  const std::string entry = dir.File("config/autostart/kestomon.desktop");

  // Each call builds a new dialog on the same host, so a second Open() reads the entry from disk
  // again; that is how the tests check that a choice persists.
  std::unique_ptr<TSetForm> Open() {
    auto form = std::make_unique<TSetForm>(host);
    form->show();
    return form;
  }
  bool EntryExists() const { return std::filesystem::exists(entry); }
};

TEST_F(AutostartBox, OkWritesTheEntryAndTheNextOpeningShowsIt) {
  // The expected label text below is the Japanese one, so the interface language is pinned for
  // this test.
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  auto form = Open();
  EXPECT_EQ(form->ChkAutoStart->text(), "ログイン時に起動する");
  // The box's parent is a container, and that container's parent is the design tab page.
  EXPECT_EQ(form->ChkAutoStart->parentWidget()->parentWidget(), form->TabDesign) << "on the design page";
  EXPECT_FALSE(form->ChkAutoStart->isChecked());

  form->ChkAutoStart->setChecked(true);
  // Button1Click is the OK path: it accepts the dialog and writes the entry.
  form->Button1Click();
  EXPECT_EQ(form->result(), QDialog::Accepted);
  ASSERT_TRUE(EntryExists());
  const std::string text = test::ReadFile(entry);
  // The running program's path must appear quoted on an Exec line ending in a newline; find() is
  // used because the file holds other keys too.
  const std::string exec = "Exec=\"" + QCoreApplication::applicationFilePath().toStdString() + "\"\n";
  EXPECT_NE(text.find(exec), std::string::npos) << "the running program starts:\n" << text;
  // rfind(…, 0) matches only at position 0, so this checks that the file begins with the group
  // header.
  EXPECT_EQ(text.rfind("[Desktop Entry]\n", 0), 0u);
  EXPECT_NE(text.find("Type=Application\n"), std::string::npos);

  // A fresh dialog reads the written entry back and shows the box checked.
  EXPECT_TRUE(Open()->ChkAutoStart->isChecked());
}

TEST_F(AutostartBox, OkWithTheBoxClearedRemovesTheEntry) {
  // The entry exists for this program before the dialog opens, so the box starts checked.
  TAutostart(entry).Enable(QCoreApplication::applicationFilePath().toStdString());
  auto form = Open();
  EXPECT_TRUE(form->ChkAutoStart->isChecked());
  form->ChkAutoStart->setChecked(false);
  form->Button1Click();
  EXPECT_FALSE(EntryExists());
  EXPECT_FALSE(Open()->ChkAutoStart->isChecked());
}

TEST_F(AutostartBox, CancelAndAnUnchangedBoxLeaveTheEntryAlone) {
  auto form = Open();
  form->ChkAutoStart->setChecked(true);
  // Button2Click is Cancel: the checked box is dropped and no file is created.
  form->Button2Click();
  EXPECT_FALSE(EntryExists()) << "Cancel changes nothing";

  // An entry the user edited by hand is kept as it is when the box stays on.
  const std::string edited =
      "[Desktop Entry]\nExec=" + QCoreApplication::applicationFilePath().toStdString() + " -display :1\n";
  // The edited Exec still starts this program, only with arguments, so the box reads on. OK with
  // the box still on must leave the file byte for byte.
  dir.Write("config/autostart/kestomon.desktop", edited);
  auto again = Open();
  EXPECT_TRUE(again->ChkAutoStart->isChecked());
  again->Button1Click();
  EXPECT_EQ(test::ReadFile(entry), edited);
}

TEST_F(AutostartBox, AnEntryForAnotherProgramShowsOffAndOkPutsThisOneInIt) {
  // Exec names a different path, so the entry does not count as on for this program; OK then
  // rewrites it so that Enabled() holds for this program.
  dir.Write("config/autostart/kestomon.desktop", "[Desktop Entry]\nExec=/old/place/kestomon\n");
  auto form = Open();
  EXPECT_FALSE(form->ChkAutoStart->isChecked()) << "the session would start another program";
  form->ChkAutoStart->setChecked(true);
  form->Button1Click();
  EXPECT_TRUE(TAutostart(entry).Enabled(QCoreApplication::applicationFilePath().toStdString()));
}

TEST_F(AutostartBox, AFolderThatCannotBeWrittenIsReportedAndTheDialogStaysOpen) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  // A plain file named "config" blocks creating config/autostart, so the write fails. The test
  // expects exactly one message naming the entry path, and the dialog neither accepted nor hidden.
  dir.Write("config", "a file where the folder should be");
  auto form = Open();
  form->ChkAutoStart->setChecked(true);
  form->Button1Click();
  ASSERT_EQ(host.messages.shown.size(), 1u);
  EXPECT_EQ(host.messages.shown[0].text, entry + " に書き込めません");
  EXPECT_NE(form->result(), QDialog::Accepted);
  EXPECT_TRUE(form->isVisible());
}

TEST(AutostartEntry, ExecQuotesEveryPathSoItReachesTheProgramUnchanged) {
  // Desktop-entry rules: the argument quoted, '"', '`', '$', '\' escaped inside
  // the quotes, '%' doubled; then the string's own escaping doubles '\'.
  struct Row {
    const char* name;
    const char* path;
    const char* exec;
  } const rows[] = {
      {"plain path", "/usr/bin/kestomon", R"("/usr/bin/kestomon")"},
      {"space", "/opt/my apps/kestomon", R"("/opt/my apps/kestomon")"},
      {"double quote", R"(/tmp/a"b/kestomon)", R"("/tmp/a\\"b/kestomon")"},
      {"dollar and backtick", "/tmp/$x`y`/kestomon", R"("/tmp/\\$x\\`y\\`/kestomon")"},
      {"percent", "/tmp/100%/kestomon", R"("/tmp/100%%/kestomon")"},
      {"backslash", R"(/tmp/a\b/kestomon)", R"("/tmp/a\\\\b/kestomon")"},
  };
  for (const Row& row : rows) EXPECT_EQ(TAutostart::ExecValue(row.path), row.exec) << row.name;
}

// Every path the entry is written for reads back as the same program, and
// as no other; real files, so that the comparison through links is used.
TEST(AutostartEntry, TheEntryStartsExactlyThisProgram) {
  // Each name holds a character that quoting or escaping must survive, including a field-code-like
  // %f and a single quote.
  const char* names[] = {
      "plain/kestomon", "my apps/kestomon", "100%/kestomon", "a\"b/kestomon", "$HOME/kestomon",
      "`id`/kestomon",  "a\\b/kestomon",    "%f/kestomon",   "it's/kestomon",
  };
  for (const char* name : names) {
    SCOPED_TRACE(name);
    TempDir dir;
    // Real files are created, so Enabled() can compare paths through links rather than as text.
    const std::string program = dir.Write(name, "");
    const std::string other = dir.Write("other/kestomon", "");
    const TAutostart autostart(dir.File("autostart/kestomon.desktop"));
    autostart.Enable(program);
    // ProgramOfExec must undo ExecValue exactly for every name.
    EXPECT_EQ(TAutostart::ProgramOfExec(TAutostart::ExecValue(program)), program);
    EXPECT_TRUE(autostart.Enabled(program));
    EXPECT_FALSE(autostart.Enabled(other));
    // A symlink to the program counts as the same program, so the entry reads as on.
    std::filesystem::create_symlink(program, dir.File("link"));
    EXPECT_TRUE(autostart.Enabled(dir.File("link"))) << "the same file under another name";
  }
}

// Enabled() is on only when the [Desktop Entry] group's Exec starts with this exact path, and the
// entry is neither Hidden nor switched off by X-GNOME-Autostart-enabled=false.
TEST(AutostartEntry, OnlyAnEntryThatReallyStartsTheProgramCountsAsOn) {
  struct Row {
    const char* name;
    const char* entry;
    bool on;
  } const rows[] = {
      {"quoted, with arguments", "[Desktop Entry]\nExec=\"/opt/k/kestomon\" -display :1\n", true},
      {"unquoted", "[Desktop Entry]\nExec=/opt/k/kestomon\n", true},
      {"blanks around '=' and CR LF", "[Desktop Entry]\r\nExec = /opt/k/kestomon\r\n", true},
      {"another program", "[Desktop Entry]\nExec=/opt/k/kestomon-old\n", false},
      {"our path as an argument", "[Desktop Entry]\nExec=/bin/sh /opt/k/kestomon\n", false},
      {"a bare name", "[Desktop Entry]\nExec=kestomon\n", false},
      {"an open quote", "[Desktop Entry]\nExec=\"/opt/k/kestomon\n", false},
      {"no Exec", "[Desktop Entry]\nName=Kestomon\n", false},
      {"Exec of another group", "[Desktop Action x]\nExec=/opt/k/kestomon\n", false},
      {"hidden", "[Desktop Entry]\nExec=/opt/k/kestomon\nHidden=true\n", false},
      {"switched off", "[Desktop Entry]\nExec=/opt/k/kestomon\nX-GNOME-Autostart-enabled=false\n", false},
  };
  TempDir dir;
  const TAutostart autostart(dir.File("kestomon.desktop"));
  // With no file at all, the answer is off rather than an error.
  EXPECT_FALSE(autostart.Enabled("/opt/k/kestomon")) << "no entry";
  for (const Row& row : rows) {
    dir.Write("kestomon.desktop", row.entry);
    EXPECT_EQ(autostart.Enabled("/opt/k/kestomon"), row.on) << row.name;
  }
  std::filesystem::remove(dir.File("kestomon.desktop"));
  // A directory in the entry's place also reads as off.
  std::filesystem::create_directory(dir.File("kestomon.desktop"));
  EXPECT_FALSE(autostart.Enabled("/opt/k/kestomon")) << "a folder in the entry's place";
}

TEST(AutostartEntry, TheDefaultPlaceFollowsXdgConfigHome) {
  {
    // The inner block ends this ScopedEnv's scope, which restores the variable before the next
    // cases.
    ScopedEnv config("XDG_CONFIG_HOME", "/somewhere/config");
    EXPECT_EQ(TAutostart::DefaultEntryPath(), "/somewhere/config/autostart/kestomon.desktop");
  }
  ScopedEnv home("HOME", "/home/alice");
  // An empty or relative XDG_CONFIG_HOME is ignored, and the path falls back to $HOME/.config.
  for (const char* ignored : {"", "relative/config"}) {
    ScopedEnv config("XDG_CONFIG_HOME", ignored);
    EXPECT_EQ(TAutostart::DefaultEntryPath(), "/home/alice/.config/autostart/kestomon.desktop")
        << "XDG_CONFIG_HOME='" << ignored << "'";
  }
}

}  // namespace
}  // namespace kesto
