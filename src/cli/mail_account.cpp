#include "cli/mail_account.h"

#include "net/encrypt.h"
#include "settings/settings_file.h"

namespace kesto::cli {

MailAccount ReadMailAccount(const std::string& settingsPath) {
  // The same scrambler settings as the gadget's, or the password reads as noise.
  TEncrypt scrambler;
  scrambler.SetTextRange(kAllTextRanges);
  scrambler.SetKey("pKdwwtRLMx");
  const SettingsFile file(settingsPath);
  MailAccount account;
  account.host = file.Read(settings::MailHost);
  account.user = file.Read(settings::MailUser);
  account.pass = scrambler.DecryptText(file.Read(settings::MailPass));
  // Empty without the key: the check then takes the port of its kind of TLS.
  account.port = file.Read({settings::MailPort.name, ""});
  account.tls = file.Read(settings::MailTLS);
  return account;
}

}  // namespace kesto::cli
