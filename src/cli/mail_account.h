#pragma once
// The mail account as the gadget keeps it in its settings file.
#include <string>

namespace kesto::cli {

struct MailAccount {
  std::string host;
  std::string user;
  std::string pass;  // unscrambled
  std::string port;  // "" when the file has none
  std::string tls;   // MailTLS as written, "" when missing
  bool Complete() const { return !host.empty() && !user.empty() && !pass.empty(); }
};

// Reads MailHost, MailUser, MailPass, MailPort and MailTLS; a missing file is an empty account.
MailAccount ReadMailAccount(const std::string& settingsPath);

}  // namespace kesto::cli
