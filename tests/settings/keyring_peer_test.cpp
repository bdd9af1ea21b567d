// The mail password against a real keyring: gnome-keyring-daemon with an
// unlocked login keyring on the test program's own session bus.
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <filesystem>

#include "cli/run_program.h"
#include "dialogs/set_form.h"
#include "peers/keyring_session.h"
#include "peers/peer_servers.h"
#include "settings/keychain/keychain_password_store.h"
#include "settings/keyring_test_helpers.h"
#include "settings/profile_file.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/ui_language_pin.h"

namespace kesto {
namespace {

using test::Await;
using test::KeyringSession;
using test::WaitUntil;
using Outcome = PasswordStore::Outcome;

const auto* const session = ::testing::AddGlobalTestEnvironment(new KeyringSession(KeyringSession::Keyring::Running));

// An entry of the test's own, apart from every other test's.
QString ServiceOf(const char* test) { return QString("KestomonTest-") + test; }

std::string FilePass(const std::string& path) { return ProfileFile(path).ReadString("Kestomon", "MailPass", "<none>"); }

TEST(KeyringStore, WritesReadsOverwritesAndRemoves) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  KESTO_NEED_KEYRING_SESSION();
  KeychainPasswordStore store(ServiceOf("basic"), "MailPass");
  auto read = [&] { return Await([&](auto reply) { store.Read(reply); }); };
  auto write = [&](const std::string& p) { return Await([&](auto reply) { store.Write(p, reply); }).outcome; };
  auto remove = [&] { return Await([&](auto reply) { store.Remove(reply); }).outcome; };

  EXPECT_EQ(read().outcome, Outcome::NotFound);
  EXPECT_EQ(store.Backend(), KeyringBackend::SecretService);
  EXPECT_EQ(write("s3cret!"), Outcome::Done);
  const PasswordStore::Answer first = read();
  EXPECT_EQ(first.outcome, Outcome::Done);
  EXPECT_EQ(first.password, "s3cret!");
  EXPECT_EQ(write("パス word \"quoted\""), Outcome::Done);
  EXPECT_EQ(read().password, "パス word \"quoted\"") << "overwritten, and any text survives";
  EXPECT_EQ(remove(), Outcome::Done);
  EXPECT_EQ(read().outcome, Outcome::NotFound);
  EXPECT_EQ(remove(), Outcome::Done) << "removing what is not there leaves the keyring as asked";
}

// QtKeychain prefers KDE's wallet in a KDE session; where the wallet does not
// run, it still reaches the Secret Service, and the store says so.
TEST(KeyringStore, AKdeSessionWithoutItsWalletUsesTheSecretService) {
  KESTO_NEED_KEYRING_SESSION();
  test::ScopedEnv desktop("XDG_CURRENT_DESKTOP", "KDE");
  test::ScopedEnv version("KDE_SESSION_VERSION", "5");
  KeychainPasswordStore store(ServiceOf("kde"), "MailPass");
  EXPECT_EQ(Await([&](auto reply) { store.Write("kde pass", reply); }).outcome, Outcome::Done);
  EXPECT_EQ(Await([&](auto reply) { store.Read(reply); }).password, "kde pass");
  EXPECT_EQ(store.Backend(), KeyringBackend::SecretService);
}

TEST(KeyringMailPassword, AnOldFilesPasswordMovesIntoTheKeyringAtTheNextSave) {
  KESTO_NEED_KEYRING_SESSION();
  test::TempDir dir;
  const std::string path =
      dir.Write("kestomon.ini",
                "[Kestomon]\nMailUser=alice\nMailPass=" + MailPassScrambler().EncryptText("0ld pass") + "\nFormX=1\n");
  KeychainPasswordStore store(ServiceOf("migration"), "MailPass");
  {
    MailPassword password(store, path);
    password.Load(SettingsFile(path), true);
    EXPECT_EQ(password.Password(), "0ld pass");
    ASSERT_TRUE(WaitUntil([&] { return password.Place() == PasswordPlace::Keyring; }))
        << "the keyring took it: " << password.Problem();
    EXPECT_NE(FilePass(path), "<none>") << "still in the file until a save";
    // The shutdown's save.
    SettingsFile file(path);
    file.Write(settings::FormX, "2");
    password.Settle(file);
    file.Close();
  }
  EXPECT_EQ(FilePass(path), "<none>");
  EXPECT_EQ(ProfileFile(path).ReadString("Kestomon", "MailUser", ""), "alice");

  // The next start finds it in the keyring alone.
  MailPassword next(store, path);
  next.Load(SettingsFile(path), true);
  ASSERT_TRUE(WaitUntil([&] { return next.Known(); }));
  EXPECT_EQ(next.Password(), "0ld pass");
  EXPECT_EQ(next.Place(), PasswordPlace::Keyring);
}

TEST(KeyringMailPassword, TheDialogSavesIntoTheKeyringAndSaysSo) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  KESTO_NEED_KEYRING_SESSION();
  test::TempDir dir;
  const std::string path = dir.Write("kestomon.ini", "[Kestomon]\nMailHost=pop.example.net\n");
  KeychainPasswordStore store(ServiceOf("dialog"), "MailPass");
  ASSERT_EQ(Await([&](auto reply) { store.Write("in keyring", reply); }).outcome, Outcome::Done);
  MailPassword password(store, path);
  password.Load(SettingsFile(path), true);
  test::MailPasswordHost host(path, password);

  TSetForm form(host);
  // Opened before the keyring's answer: the box fills in when it comes.
  EXPECT_EQ(form.LMailPassword->text(), "保存先: キーリングに問い合わせ中…");
  ASSERT_TRUE(WaitUntil([&] { return form.EdtPass->text() == "in keyring"; }));
  EXPECT_EQ(form.LMailPassword->text(), "保存先: キーリング (Secret Service)");

  form.EdtPass->setText("n3w pass");
  form.Button1Click();
  ASSERT_TRUE(WaitUntil([&] { return FilePass(path) == "<none>"; })) << "the file lets go once the keyring has it";
  EXPECT_EQ(Await([&](auto reply) { store.Read(reply); }).password, "n3w pass");
  EXPECT_EQ(ProfileFile(path).ReadString("Kestomon", "MailHost", ""), "pop.example.net");
}

// kestomon --check-mail takes the password from the gadget's own keyring
// entry when the settings file has none, and logs in to a real dovecot with it.
TEST(KeyringCheckMail, APasswordInTheKeyringWorksForTheConsoleCheck) {
  KESTO_NEED_KEYRING_SESSION();
  test::DovecotServer dovecot("alice", "in keyring", 2);
  if (!dovecot.Problem().empty()) GTEST_SKIP() << dovecot.Problem() << "\n" << dovecot.Log();
  const std::unique_ptr<PasswordStore> gadgetsEntry = MakeKeyringPasswordStore();
  ASSERT_EQ(Await([&](auto reply) { gadgetsEntry->Write("in keyring", reply); }).outcome, Outcome::Done);

  test::TempDir dir;
  const std::string program = dir.File("kestomon");
  std::filesystem::copy_file(test::ProgramBinary(), program);
  dir.Write("kestomon.ini",
            "[Kestomon]\nMailHost=127.0.0.1\nMailUser=alice\nMailPort=" + std::to_string(dovecot.Port()) + "\n");
  // The program's session bus is this test's, with the keyring on it.
  const auto run = test::RunProgram({"--check-mail"}, program);
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err << dovecot.Log();
  EXPECT_EQ(run.out,
            "Checking alice at 127.0.0.1:" + std::to_string(dovecot.Port()) + " (STLS when offered)\nMessages: 2\n");
  EXPECT_EQ(ProfileFile(dir.File("kestomon.ini")).ReadString("Kestomon", "MailPass", "<none>"), "<none>")
      << "a console check writes nothing";
  EXPECT_EQ(Await([&](auto reply) { gadgetsEntry->Remove(reply); }).outcome, Outcome::Done);
}

}  // namespace
}  // namespace kesto
