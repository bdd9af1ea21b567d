/*
 * Picks the keyring from the desktop's environment variables and the session bus's name lists. In
 * a KDE session a running wallet daemon wins; otherwise the Secret Service is chosen if it runs or
 * the bus can start it, and None if neither holds.
 */
#include "settings/keychain/keyring_backend.h"

#include <QtGlobal>

namespace kesto {
namespace {

constexpr const char* kSecretService = "org.freedesktop.secrets";
// The wallet daemon's bus names of KDE Frameworks 5 and 6 (and of KDE 4).
constexpr const char* kWalletNames[] = {"org.kde.kwalletd6", "org.kde.kwalletd5", "org.kde.kwalletd"};

}  // namespace

KeyringDesktop KeyringDesktopFromEnvironment() {
  return {qEnvironmentVariable("XDG_CURRENT_DESKTOP"), qEnvironmentVariable("DESKTOP_SESSION")};
}

bool IsKdeSession(const KeyringDesktop& desktop) {
  // Any entry of the colon-separated list counts, with case ignored, so "ubuntu:KDE" is a KDE
  // session.
  for (const QString& name : desktop.currentDesktop.split(':', Qt::SkipEmptyParts))
    if (name.trimmed().compare("KDE", Qt::CaseInsensitive) == 0) return true;
  const QString session = desktop.desktopSession.trimmed();
  return session.compare("kde", Qt::CaseInsensitive) == 0 || session.compare("plasma", Qt::CaseInsensitive) == 0 ||
         session.compare("plasmawayland", Qt::CaseInsensitive) == 0;
}

KeyringBackend ChooseKeyringBackend(const KeyringDesktop& desktop, const QStringList& owned,
                                    const QStringList& activatable) {
  // The wallet counts only when it already owns one of its names; activatable wallet names are
  // never checked.
  if (IsKdeSession(desktop))
    for (const char* wallet : kWalletNames)
      if (owned.contains(QLatin1String(wallet))) return KeyringBackend::KWallet;
  // A desktop's keyring is often started by the bus on first use.
  if (owned.contains(QLatin1String(kSecretService)) || activatable.contains(QLatin1String(kSecretService)))
    return KeyringBackend::SecretService;
  return KeyringBackend::None;
}

}  // namespace kesto
