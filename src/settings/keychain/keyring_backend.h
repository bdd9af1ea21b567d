#pragma once
// Which keyring QtKeychain reaches on this desktop. It talks to KDE's wallet
// daemon in a KDE session whose wallet is running, and to the Secret Service
// (org.freedesktop.secrets) everywhere else, KDE sessions without a running
// wallet included. Knowing it beforehand lets the program say which keyring
// holds the password, and skip the keyring at once where none is there.
#include <QString>
#include <QStringList>

#include "settings/password_store.h"

namespace kesto {

struct KeyringDesktop {
  QString currentDesktop;  // XDG_CURRENT_DESKTOP: a colon-separated list ("KDE", "ubuntu:GNOME")
  QString desktopSession;  // DESKTOP_SESSION ("plasma", "gnome")
};

KeyringDesktop KeyringDesktopFromEnvironment();

bool IsKdeSession(const KeyringDesktop& desktop);

// `owned`: the names that have an owner on the session bus now; `activatable`:
// those the bus can start on demand.
KeyringBackend ChooseKeyringBackend(const KeyringDesktop& desktop, const QStringList& owned,
                                    const QStringList& activatable);

}  // namespace kesto
