#pragma once
// What the mail page says about where the password is kept: a short line
// under the boxes, and the details for its tooltip.
#include <QString>

#include "settings/mail_password.h"

namespace kesto {

struct MailPasswordText {
  QString line;
  QString details;
};

MailPasswordText DescribeMailPasswordPlace(PasswordPlace place, KeyringBackend backend, const std::string& problem);

}  // namespace kesto
