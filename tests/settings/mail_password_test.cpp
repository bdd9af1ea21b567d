// Where the mail password is kept: the keyring when one answers, the
// settings file otherwise, and never in neither place. The keyring here is a
// fake whose answers the test holds back and releases.
#include "settings/mail_password.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

#include "settings/profile_file.h"
#include "support/fake_password_store.h"
#include "support/temp_dir.h"

namespace kesto {
namespace {

using test::FakeKeyring;
using test::FakePasswordStore;

// The file stores MailPass scrambled, so expected file contents are built with the same scrambler
// the code writes with.
std::string Scrambled(const std::string& plain) { return MailPassScrambler().EncryptText(plain); }

// Members are declared in this order because each initializer needs an earlier one: path needs
// dir, store needs keyring, and password needs store and path.
struct MailPasswordTest : ::testing::Test {
  test::TempDir dir;
  std::string path = dir.File("kestomon.ini");
  std::shared_ptr<FakeKeyring> keyring = std::make_shared<FakeKeyring>();
  FakePasswordStore store{keyring};
  MailPassword password{store, path};

  // With hold set, the fake keeps every request until the test calls Release. Each test therefore
  // chooses when the keyring answers and can check the state in between.
  void SetUp() override { keyring->hold = true; }

  void WriteFile(const std::string& keys) { dir.Write("kestomon.ini", "[Kestomon]\nMailUser=alice\n" + keys); }
  // The MailPass line's value as the file has it now ("<none>" without one).
  std::string FilePass() const { return ProfileFile(path).ReadString("Kestomon", "MailPass", "<none>"); }
  void Load(bool adopt) { password.Load(SettingsFile(path), adopt); }
  // The dialog's OK: the file written with the password, closed, then committed.
  void SaveFromDialog(const std::string& typed) {
    SettingsFile file(path);
    password.WriteInto(file, typed);
    file.Close();
    // Commit follows Close, as the dialog's OK does. The file already holds the typed password
    // before the keyring is asked.
    password.Commit();
  }
  // The shutdown's save, which does not carry the password.
  void SaveAtShutdown() {
    SettingsFile file(path);
    file.Write(settings::FormX, "10");
    // Settle drops MailPass from this file only after the keyring has confirmed the same password.
    // Otherwise it leaves the file's line as it is.
    password.Settle(file);
    file.Close();
  }
};

TEST_F(MailPasswordTest, AnOldFilesPasswordMovesToTheKeyringAndLeavesTheFileAtTheNextSave) {
  WriteFile("MailPass=" + Scrambled("s3cret!") + "\n");
  Load(true);
  EXPECT_TRUE(password.Known()) << "the file's password is in force at once";
  EXPECT_EQ(password.Password(), "s3cret!");

  // This save comes before Release, so the keyring's write is still held and the file must keep
  // the password.
  SaveAtShutdown();
  EXPECT_EQ(FilePass(), Scrambled("s3cret!")) << "the keyring has not confirmed yet: the file keeps it";

  // Release lets the held write through. The log shows that adopting the file's password caused
  // one write and no read.
  keyring->Release();
  EXPECT_EQ(keyring->log, std::vector<std::string>{"write s3cret!"});
  EXPECT_EQ(password.Place(), PasswordPlace::Keyring);
  EXPECT_EQ(FilePass(), Scrambled("s3cret!")) << "nothing leaves the file before a save";

  // The keyring has confirmed by now, so this save drops MailPass while MailUser stays.
  SaveAtShutdown();
  EXPECT_EQ(FilePass(), "<none>");
  EXPECT_EQ(keyring->entry, "s3cret!");
  EXPECT_EQ(ProfileFile(path).ReadString("Kestomon", "MailUser", ""), "alice") << "the other keys stay";
}

TEST_F(MailPasswordTest, WhereTheKeyringCannotTakeItTheFileKeepsIt) {
  const struct {
    const char* name;
    bool service;
    const char* refusal;
    PasswordPlace place;
  } rows[] = {
      {"no keyring service", false, "", PasswordPlace::SettingsFile},
      {"a keyring that refuses", true, "The keyring is locked", PasswordPlace::KeyringRefused},
  };
  // Each row builds a fresh MailPassword on the shared fake, so that row's service and refusal
  // settings apply from the load on.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    keyring->service = row.service;
    keyring->refusal = row.refusal;
    WriteFile("MailPass=" + Scrambled("s3cret!") + "\n");
    MailPassword fresh(store, path);
    fresh.Load(SettingsFile(path), true);
    // Without a service, the place is SettingsFile and Problem is empty. With a refusal, the place
    // is KeyringRefused and Problem carries the refusal text. Either way, Settle leaves the
    // scrambled password in the file.
    keyring->Release();
    EXPECT_EQ(fresh.Place(), row.place);
    EXPECT_EQ(fresh.Problem(), row.refusal);
    SettingsFile file(path);
    fresh.Settle(file);
    file.Close();
    EXPECT_EQ(FilePass(), Scrambled("s3cret!"));
    EXPECT_EQ(fresh.Password(), "s3cret!");

    SettingsFile dialog(path);
    fresh.WriteInto(dialog, "n3w");
    dialog.Close();
    fresh.Commit();
    // Even after the keyring attempt for this save is released, the new password stays scrambled
    // in the file and the place does not change.
    keyring->Release();
    EXPECT_EQ(FilePass(), Scrambled("n3w")) << "a new password goes to the file, scrambled";
    EXPECT_EQ(fresh.Place(), row.place);
  }
}

TEST_F(MailPasswordTest, WithoutAPasswordInTheFileTheKeyringIsAskedAndAwaited) {
  keyring->entry = "from keyring";
  WriteFile("");
  // Changed must fire exactly once, when the held read answers.
  QSignalSpy changed(&password, &MailPassword::Changed);
  Load(true);
  EXPECT_FALSE(password.Known());
  EXPECT_EQ(password.Place(), PasswordPlace::Asking);
  EXPECT_EQ(password.Password(), "");

  keyring->Release();
  EXPECT_EQ(changed.count(), 1);
  EXPECT_TRUE(password.Known());
  EXPECT_EQ(password.Password(), "from keyring");
  EXPECT_EQ(password.Place(), PasswordPlace::Keyring);
  EXPECT_EQ(keyring->log, std::vector<std::string>{"read"}) << "nothing is written back";
}

TEST_F(MailPasswordTest, TheKeyringsAnswerToARead) {
  const struct {
    const char* name;
    bool service;
    std::optional<std::string> entry;
    const char* refusal;
    bool known;
    const char* password;
    PasswordPlace place;
  } rows[] = {
      {"no entry yet", true, std::nullopt, "", true, "", PasswordPlace::Keyring},
      {"no keyring", false, std::nullopt, "", true, "", PasswordPlace::SettingsFile},
      {"refused", true, std::nullopt, "locked", false, "", PasswordPlace::KeyringRefused},
  };
  // No file was written in this test, so the keyring is the only source. An answer with no entry
  // counts as a known empty password kept in the keyring. With no service, the password falls back
  // to the settings file and is still known. A refusal leaves the password unknown.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    keyring->service = row.service;
    keyring->entry = row.entry;
    keyring->refusal = row.refusal;
    MailPassword fresh(store, path);
    fresh.Load(SettingsFile(path), false);
    keyring->Release();
    EXPECT_EQ(fresh.Known(), row.known);
    EXPECT_EQ(fresh.Password(), row.password);
    EXPECT_EQ(fresh.Place(), row.place);
  }
}

TEST_F(MailPasswordTest, ASaveLeavesThePasswordInTheFileUntilTheKeyringConfirms) {
  keyring->entry = "old";
  WriteFile("");
  Load(true);
  keyring->Release();

  // The read has answered "old" by now. The dialog's save puts "n3w" scrambled in the file and
  // queues a write that the fake holds.
  SaveFromDialog("n3w");
  EXPECT_EQ(FilePass(), Scrambled("n3w")) << "kept in the file while the keyring works";
  EXPECT_EQ(keyring->entry, "old");

  keyring->Release();
  EXPECT_EQ(keyring->entry, "n3w");
  EXPECT_EQ(FilePass(), "<none>") << "confirmed: the file lets go of it";
  EXPECT_EQ(password.Place(), PasswordPlace::Keyring);

  // Saving the password the keyring already holds sends no request at all.
  SaveFromDialog("n3w");
  EXPECT_TRUE(keyring->held.empty()) << "the keyring holds this very password already";
  EXPECT_EQ(FilePass(), "<none>");

  // An emptied password removes the keyring entry rather than storing an empty one.
  SaveFromDialog("");
  keyring->Release();
  EXPECT_EQ(keyring->entry, std::nullopt) << "an emptied password is no entry";
  EXPECT_EQ(FilePass(), "<none>");
}

TEST_F(MailPasswordTest, AReadThatAnswersAfterASaveDoesNotUndoIt) {
  keyring->entry = "old";
  WriteFile("");
  Load(true);
  // The save comes while the read is still held. When released, the late "old" must not replace
  // the typed text, and the queued write then lands.
  SaveFromDialog("typed meanwhile");
  keyring->Release();  // the read's "old", then the write
  EXPECT_EQ(password.Password(), "typed meanwhile");
  EXPECT_EQ(keyring->entry, "typed meanwhile");
  EXPECT_EQ(FilePass(), "<none>");
}

TEST_F(MailPasswordTest, WritesLandInTheOrderOfTheSaves) {
  WriteFile("");
  Load(true);
  keyring->Release();
  // The first write goes out at once. "second" waits and is replaced by "third", so only two
  // writes reach the keyring. Two Releases are needed because "third" is sent only after "first"
  // answers.
  SaveFromDialog("first");
  SaveFromDialog("second");
  SaveFromDialog("third");
  keyring->Release();  // "first" was under way; "third" replaced "second" while waiting
  keyring->Release();
  EXPECT_EQ(keyring->log, (std::vector<std::string>{"read", "write first", "write third"}));
  EXPECT_EQ(keyring->entry, "third");
  EXPECT_EQ(FilePass(), "<none>");
}

TEST_F(MailPasswordTest, APasswordEditedIntoTheFileMeanwhileIsNeverRemoved) {
  WriteFile("MailPass=" + Scrambled("s3cret!") + "\n");
  Load(true);
  keyring->Release();
  // The file now holds a different password from the one the keyring confirmed, so Settle must
  // keep this line rather than delete it.
  WriteFile("MailPass=" + Scrambled("edited by hand") + "\n");
  SaveAtShutdown();
  EXPECT_EQ(FilePass(), Scrambled("edited by hand"));
}

}  // namespace
}  // namespace kesto
