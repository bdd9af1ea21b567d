#include "settings/mail_password.h"

#include <utility>

#include "settings/settings_keys.h"

namespace kesto {

TEncrypt MailPassScrambler() {
  TEncrypt scrambler;
  scrambler.SetTextRange(kAllTextRanges);
  scrambler.SetKey("pKdwwtRLMx");
  return scrambler;
}

MailPassword::MailPassword(PasswordStore& store, std::string settingsPath, QObject* parent)
    : QObject(parent), store_(store), settingsPath_(std::move(settingsPath)) {}

void MailPassword::Load(const SettingsFile& file, bool adopt) {
  const std::string inFile = scrambler_.DecryptText(file.Read(settings::MailPass));
  if (inFile.empty()) {
    known_ = false;
    place_ = PasswordPlace::Asking;
    Read();
    return;
  }
  password_ = inFile;
  known_ = true;
  if (!adopt) {
    place_ = PasswordPlace::SettingsFile;
    return;
  }
  place_ = PasswordPlace::Asking;
  Write(inFile, false);
}

void MailPassword::Read() {
  const std::uint64_t asked = generation_;
  store_.Read([this, asked](const PasswordStore::Answer& answer) {
    if (asked != generation_) return;  // a save has set the password since
    switch (answer.outcome) {
      case PasswordStore::Outcome::Done:
      case PasswordStore::Outcome::NotFound:
        password_ = answer.password;
        known_ = true;
        confirmed_ = answer.password;
        SetPlace(PasswordPlace::Keyring, {});
        break;
      case PasswordStore::Outcome::NoService:
        // Neither the file nor a keyring has one: the account has no password yet.
        known_ = true;
        SetPlace(PasswordPlace::SettingsFile, {});
        break;
      case PasswordStore::Outcome::Failed:
        // The keyring may hold it and would not say: nothing is known.
        SetPlace(PasswordPlace::KeyringRefused, answer.problem);
        break;
    }
  });
}

void MailPassword::WriteInto(SettingsFile& file, const std::string& password) {
  ++generation_;
  password_ = password;
  known_ = true;
  if (confirmed_ == password) {
    file.Remove(settings::MailPass);
    toCommit_.reset();
    return;
  }
  // The file keeps the password until the keyring has it.
  file.Write(settings::MailPass, scrambler_.EncryptText(password));
  toCommit_ = password;
}

void MailPassword::Commit() {
  if (!toCommit_) return;
  const std::string password = std::move(*toCommit_);
  toCommit_.reset();
  Write(password, true);
}

void MailPassword::Settle(SettingsFile& file) const {
  if (known_ && confirmed_ == password_ && FileHolds(file, password_)) file.Remove(settings::MailPass);
}

// True when the file's MailPass is `password` (or there is none): only then
// may it go, as the keyring holds that very password.
bool MailPassword::FileHolds(const SettingsFile& file, const std::string& password) const {
  const std::string inFile = scrambler_.DecryptText(file.Read(settings::MailPass));
  return inFile.empty() || inFile == password;
}

void MailPassword::Write(const std::string& password, bool clearFileOnSuccess) {
  if (writing_) {
    waiting_ = {password, clearFileOnSuccess};
    return;
  }
  writing_ = true;
  auto done = [this, password, clearFileOnSuccess](const PasswordStore::Answer& answer) {
    WriteDone(password, clearFileOnSuccess, answer);
  };
  // An empty password is no entry at all.
  if (password.empty())
    store_.Remove(std::move(done));
  else
    store_.Write(password, std::move(done));
}

void MailPassword::WriteDone(const std::string& password, bool clearFileOnSuccess,
                             const PasswordStore::Answer& answer) {
  writing_ = false;
  const bool current = password == password_;
  switch (answer.outcome) {
    case PasswordStore::Outcome::Done:
    case PasswordStore::Outcome::NotFound:
      confirmed_ = password;
      if (current) {
        if (clearFileOnSuccess) RemoveFromFile();
        SetPlace(PasswordPlace::Keyring, {});
      }
      break;
    case PasswordStore::Outcome::NoService:
      confirmed_.reset();
      if (current) SetPlace(PasswordPlace::SettingsFile, {});
      break;
    case PasswordStore::Outcome::Failed:
      // Whatever the keyring holds now is unknown.
      confirmed_.reset();
      if (current) SetPlace(PasswordPlace::KeyringRefused, answer.problem);
      break;
  }
  if (waiting_) {
    auto [next, clear] = std::move(*waiting_);
    waiting_.reset();
    Write(next, clear);
  }
}

void MailPassword::RemoveFromFile() {
  try {
    SettingsFile file(settingsPath_);
    if (!FileHolds(file, password_)) return;
    file.Remove(settings::MailPass);
    file.Close();
  } catch (const EWriteError&) {
    // The file keeps its copy; the shutdown's save tries again.
  }
}

void MailPassword::SetPlace(PasswordPlace place, const std::string& problem) {
  place_ = place;
  problem_ = problem;
  emit Changed();
}

}  // namespace kesto
