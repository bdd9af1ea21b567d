/*
 * Turns where the mail password is kept into the mail page's short line and tooltip details. Each
 * string is marked with QT_TRANSLATE_NOOP for extraction and translated at run time by Text under
 * the same context. The two sentences about the keyring and the settings file are shared helpers
 * that are appended to the details.
 */
#include "dialogs/mail_password_text.h"

#include <QCoreApplication>

namespace kesto {
namespace {

// This context must match the one in every QT_TRANSLATE_NOOP here, or the extracted translations
// are never found.
QString Text(const char* source) { return QCoreApplication::translate("kesto::MailPasswordText", source); }

QString InKeyring() {
  return Text(QT_TRANSLATE_NOOP("kesto::MailPasswordText",
                                "The password is kept in the desktop's keyring, not in the settings file."));
}

QString InFile() {
  return Text(QT_TRANSLATE_NOOP("kesto::MailPasswordText",
                                "The password is kept scrambled in the settings file. That is not encryption."));
}

}  // namespace

// Only the keyring-refused case uses `problem`, which fills %1; an empty problem leaves that
// sentence ending at its colon. `backend` matters only for the Keyring place.
MailPasswordText DescribeMailPasswordPlace(PasswordPlace place, KeyringBackend backend, const std::string& problem) {
  switch (place) {
    case PasswordPlace::Asking:
      return {Text(QT_TRANSLATE_NOOP("kesto::MailPasswordText", "Kept in: asking the keyring…")),
              Text(QT_TRANSLATE_NOOP("kesto::MailPasswordText",
                                     "Waiting for the keyring's answer. A locked keyring asks for its password."))};
    case PasswordPlace::Keyring:
      // The backend only chooses between two labels: every value other than the one compared
      // against gets the second label.
      return {backend == KeyringBackend::KWallet
                  ? Text(QT_TRANSLATE_NOOP("kesto::MailPasswordText", "Kept in: the keyring (KWallet)"))
                  : Text(QT_TRANSLATE_NOOP("kesto::MailPasswordText", "Kept in: the keyring (Secret Service)")),
              InKeyring()};
    case PasswordPlace::SettingsFile:
      return {
          Text(QT_TRANSLATE_NOOP("kesto::MailPasswordText", "Kept in: the settings file (no keyring)")),
          Text(QT_TRANSLATE_NOOP("kesto::MailPasswordText", "The desktop has no keyring service.")) + "\n" + InFile()};
    // KeyringRefused, and any value the switch does not name, share the final return.
    case PasswordPlace::KeyringRefused: break;
  }
  return {Text(QT_TRANSLATE_NOOP("kesto::MailPasswordText", "Kept in: the settings file (the keyring refused)")),
          Text(QT_TRANSLATE_NOOP("kesto::MailPasswordText", "The keyring cannot keep the password: %1"))
                  .arg(QString::fromStdString(problem)) +
              "\n" + InFile()};
}

}  // namespace kesto
