// Which keyring QtKeychain reaches: KDE's wallet in a KDE session whose
// wallet runs, the Secret Service otherwise, running or startable by the bus.
#include "settings/keychain/keyring_backend.h"

#include <gtest/gtest.h>

namespace kesto {
namespace {

// Each row gives the desktop pair, the bus names owned now, the names the bus could start, and the
// backend ChooseKeyringBackend must pick. KWallet wins only in a KDE session where a kwalletd name
// is owned. A wallet that is merely activatable falls back to the secrets name. Outside KDE the
// wallet is ignored. The secrets name must match whole, so "org.freedesktop.secrets.x" gives None.
TEST(KeyringBackend, ChosenFromTheDesktopAndTheBusNames) {
  const QString secrets = "org.freedesktop.secrets";
  const struct {
    const char* name;
    KeyringDesktop desktop;
    QStringList owned;
    QStringList activatable;
    KeyringBackend backend;
  } rows[] = {
      {"GNOME with its keyring", {"GNOME", "gnome"}, {secrets}, {}, KeyringBackend::SecretService},
      {"a keyring the bus starts on demand", {"ubuntu:GNOME", ""}, {}, {secrets}, KeyringBackend::SecretService},
      {"KDE with its wallet", {"KDE", "plasma"}, {secrets, "org.kde.kwalletd5"}, {}, KeyringBackend::KWallet},
      {"KDE 6 with its wallet", {"KDE", ""}, {"org.kde.kwalletd6"}, {}, KeyringBackend::KWallet},
      {"KDE by its session alone", {"", "plasma"}, {"org.kde.kwalletd5"}, {}, KeyringBackend::KWallet},
      {"KDE whose wallet is not running", {"KDE", ""}, {secrets}, {"org.kde.kwalletd5"}, KeyringBackend::SecretService},
      {"a wallet outside KDE is not asked",
       {"XFCE", "xfce"},
       {"org.kde.kwalletd5", secrets},
       {},
       KeyringBackend::SecretService},
      {"a wallet alone outside KDE", {"sway", ""}, {"org.kde.kwalletd5"}, {}, KeyringBackend::None},
      {"nothing on the bus", {"", ""}, {"org.freedesktop.DBus"}, {}, KeyringBackend::None},
      {"a name that only looks alike", {"", ""}, {"org.freedesktop.secrets.x"}, {}, KeyringBackend::None},
  };
  for (const auto& row : rows) {
    // row.name goes into the failure message, so a failing row is named even though all rows run
    // in one test.
    EXPECT_EQ(ChooseKeyringBackend(row.desktop, row.owned, row.activatable), row.backend) << row.name;
  }
}

// Either field can mark the session. Entries split on ':' count one by one, with case ignored, so
// "foo:kde" matches. "KDEish" does not match, and "plasmawayland" in the second field does.
TEST(KeyringBackend, KdeSessionsAreKnownByAnyEntryOfTheDesktopList) {
  EXPECT_TRUE(IsKdeSession({"KDE", ""}));
  EXPECT_TRUE(IsKdeSession({"foo:kde", ""}));
  EXPECT_TRUE(IsKdeSession({"", "plasmawayland"}));
  EXPECT_FALSE(IsKdeSession({"KDEish", ""}));
  EXPECT_FALSE(IsKdeSession({"GNOME", "gnome"}));
  EXPECT_FALSE(IsKdeSession({"", ""}));
}

}  // namespace
}  // namespace kesto
