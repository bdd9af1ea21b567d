#pragma once
// The session bus of a test program about the keyring. QtKeychain, and the
// libsecret it loads, connect to the process's session bus once and keep
// that connection, so one program has one bus for all its tests: a private
// one, made the process's own (DBUS_SESSION_BUS_ADDRESS) before anything
// connects to it, with gnome-keyring on it or without. The desktop
// variables are cleared, so that QtKeychain takes the Secret Service as it
// does outside a KDE session.
//
// A test program installs one for all its tests:
//   const auto* session = ::testing::AddGlobalTestEnvironment(new KeyringSession(KeyringSession::Keyring::Running));
// and each test begins with KESTO_NEED_KEYRING_SESSION().
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "peers/keyring_daemon.h"
#include "support/private_session_bus.h"

namespace kesto::test {

class KeyringSession : public ::testing::Environment {
 public:
  enum class Keyring { Running, Absent };
  explicit KeyringSession(Keyring keyring) : keyring_(keyring) {}

  void SetUp() override;
  void TearDown() override;

  // Why the session could not be made ("" when it runs).
  static const std::string& Problem();
  // True when it could not be made only because gnome-keyring is missing.
  static bool KeyringMissing();
  static const QString& BusAddress();

 private:
  Keyring keyring_;
  std::unique_ptr<PrivateSessionBus> bus_;
  std::unique_ptr<KeyringDaemon> daemon_;
};

}  // namespace kesto::test

// Skips where gnome-keyring is not installed; fails where the session would not start.
#define KESTO_NEED_KEYRING_SESSION()                                                                               \
  do {                                                                                                             \
    if (::kesto::test::KeyringSession::KeyringMissing()) GTEST_SKIP() << ::kesto::test::KeyringSession::Problem(); \
    ASSERT_EQ(::kesto::test::KeyringSession::Problem(), "") << "the keyring's session did not start";              \
  } while (false)
