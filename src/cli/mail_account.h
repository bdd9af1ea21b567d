#pragma once
// The mail account as the gadget keeps it: the settings file, and the
// desktop's keyring for the password.
#include <string>

#include "settings/password_store.h"

namespace kesto::cli {

struct MailAccount {
  std::string host;
  std::string user;
  std::string pass;  // unscrambled
  std::string port;  // "" when the file has none
  std::string tls;   // MailTLS as written, "" when missing
  // Why the keyring gave no password ("" when it answered, or was not asked).
  std::string passwordProblem;
  bool Complete() const { return !host.empty() && !user.empty() && !pass.empty(); }
};

// Reads MailHost, MailUser, MailPort and MailTLS, and the password from
// MailPass or, when the file has none, from `keyring`, whose answer is
// awaited (a locked keyring asks its user first), though not for ever. A
// missing file is an empty account.
MailAccount ReadMailAccount(const std::string& settingsPath, PasswordStore& keyring);

}  // namespace kesto::cli
