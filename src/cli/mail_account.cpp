#include "cli/mail_account.h"

#include <QEventLoop>
#include <QTimer>

#include "settings/mail_password.h"
#include "settings/settings_file.h"

namespace kesto::cli {
namespace {

// Time enough to type a keyring's password into its prompt.
constexpr int kKeyringWaitMs = 60000;

}  // namespace

MailAccount ReadMailAccount(const std::string& settingsPath, PasswordStore& keyring) {
  const SettingsFile file(settingsPath);
  MailAccount account;
  account.host = file.Read(settings::MailHost);
  account.user = file.Read(settings::MailUser);
  // Empty without the key: the check then takes the port of its kind of TLS.
  account.port = file.Read({settings::MailPort.name, ""});
  account.tls = file.Read(settings::MailTLS);

  // Read only: a console check moves nothing into the keyring.
  MailPassword password(keyring, settingsPath);
  password.Load(file, false);
  if (!password.Known() && password.Place() == PasswordPlace::Asking) {
    QEventLoop loop;
    QObject::connect(&password, &MailPassword::Changed, &loop, &QEventLoop::quit);
    QTimer::singleShot(kKeyringWaitMs, &loop, &QEventLoop::quit);
    loop.exec();
  }
  if (password.Known())
    account.pass = password.Password();
  else if (password.Place() == PasswordPlace::Asking)
    account.passwordProblem = "the keyring did not answer";
  else
    account.passwordProblem = password.Problem();
  return account;
}

}  // namespace kesto::cli
