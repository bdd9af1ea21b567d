// The mail password where no keyring answers: a session bus of the test
// program's own without any keyring on it, and no session bus at all.
#include <gtest/gtest.h>

#include "dialogs/set_form.h"
#include "peers/keyring_session.h"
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

// Registers an environment for the whole program that runs a session bus with no keyring, set up
// before the first test.
const auto* const session = ::testing::AddGlobalTestEnvironment(new KeyringSession(KeyringSession::Keyring::Absent));

// Read, Write and Remove each answer NoService, and the backend reports None.
void ExpectNoService(PasswordStore& store) {
  EXPECT_EQ(Await([&](auto reply) { store.Read(reply); }).outcome, Outcome::NoService);
  EXPECT_EQ(Await([&](auto reply) { store.Write("s3cret!", reply); }).outcome, Outcome::NoService);
  EXPECT_EQ(Await([&](auto reply) { store.Remove(reply); }).outcome, Outcome::NoService);
  EXPECT_EQ(store.Backend(), KeyringBackend::None);
}

TEST(NoKeyring, ABusWithoutAKeyringAnswersNoService) {
  KESTO_NEED_KEYRING_SESSION();
  KeychainPasswordStore store("KestomonTest", "MailPass");
  ExpectNoService(store);
}

TEST(NoKeyring, WithoutAnySessionBusNothingIsAsked) {
  KESTO_NEED_KEYRING_SESSION();
  test::TempDir runtime;
  // Unsets the bus address and points the runtime folder at an empty temporary folder, so no
  // session bus can be found.
  test::ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
  test::ScopedEnv folder("XDG_RUNTIME_DIR", runtime.Path());
  KeychainPasswordStore store("KestomonTest", "MailPass");
  ExpectNoService(store);
}

TEST(NoKeyring, TheFileKeepsThePasswordAndTheDialogSaysSo) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  KESTO_NEED_KEYRING_SESSION();
  test::TempDir dir;
  // The file starts with the scrambled old password, which Load reads back as plain text.
  const std::string scrambled = MailPassScrambler().EncryptText("0ld pass");
  const std::string path = dir.Write("kestomon.ini", "[Kestomon]\nMailPass=" + scrambled + "\n");
  KeychainPasswordStore store("KestomonTest", "MailPass");
  MailPassword password(store, path);
  password.Load(SettingsFile(path), true);
  EXPECT_EQ(password.Password(), "0ld pass");
  // Where the password lives is settled later, so the test waits until it reads SettingsFile.
  ASSERT_TRUE(WaitUntil([&] { return password.Place() == PasswordPlace::SettingsFile; }));
  {
    SettingsFile file(path);
    // Settling while other settings are written leaves MailPass as it was.
    file.Write(settings::FormX, "2");
    password.Settle(file);
    file.Close();
  }
  EXPECT_EQ(ProfileFile(path).ReadString("Kestomon", "MailPass", ""), scrambled) << "the file is its only place";

  test::MailPasswordHost host(path, password);
  TSetForm form(host);
  EXPECT_EQ(form.EdtPass->text(), "0ld pass");
  // The label and tooltip compared are those for a password kept in the settings file with no
  // keyring.
  EXPECT_EQ(form.LMailPassword->text(), "保存先: 設定ファイル (キーリングなし)");
  EXPECT_TRUE(form.LMailPassword->toolTip().contains("暗号化ではありません"));

  form.EdtPass->setText("n3w pass");
  // Button1Click stores the new password, scrambled, in the file.
  form.Button1Click();
  const std::string saved = MailPassScrambler().EncryptText("n3w pass");
  EXPECT_EQ(ProfileFile(path).ReadString("Kestomon", "MailPass", ""), saved);
  // The keyring's answer changes nothing.
  ASSERT_TRUE(WaitUntil([&] { return password.Place() == PasswordPlace::SettingsFile; }));
  // A further 50 ms gives a late keyring answer time to act; the file must still hold the same
  // text.
  QTest::qWait(50);
  EXPECT_EQ(ProfileFile(path).ReadString("Kestomon", "MailPass", ""), saved);
}

}  // namespace
}  // namespace kesto
