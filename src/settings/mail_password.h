#pragma once
// The mail password and where it is kept: in the desktop's keyring, and in
// the settings file (scrambled, as MailPass) only where no keyring answers
// or the keyring refused it.
//
// A password in the settings file is always at least as new as the
// keyring's: the file is written first and lets go of the password only once
// the keyring has confirmed holding that very password. So a MailPass found
// in the file wins (an old file, a save whose keyring write never finished,
// a hand edit), and the password is never in neither place.
#include <QObject>

#include <cstdint>
#include <optional>
#include <string>

#include "net/encrypt.h"
#include "settings/password_store.h"
#include "settings/settings_file.h"

namespace kesto {

// The scrambler of MailPass, with the key and alphabet every reader of the
// file has used.
TEncrypt MailPassScrambler();

enum class PasswordPlace {
  Asking,          // the keyring has not answered yet
  Keyring,         // the keyring holds it (or takes it at the next save)
  SettingsFile,    // no keyring answers: scrambled in the settings file
  KeyringRefused,  // the keyring answers but refused it: scrambled in the settings file
};

class MailPassword : public QObject {
  Q_OBJECT

 public:
  MailPassword(PasswordStore& store, std::string settingsPath, QObject* parent = nullptr);

  // Takes the password from `file`, or from the keyring when the file has
  // none (Known() once it has answered). With `adopt`, a password found in
  // the file is handed to the keyring now and leaves the file at the next
  // save; without, nothing is written anywhere.
  void Load(const SettingsFile& file, bool adopt);

  // False while the keyring has not answered, or when it refused to tell:
  // a save must then not take the empty text for the password.
  bool Known() const { return known_; }
  const std::string& Password() const { return password_; }
  PasswordPlace Place() const { return place_; }
  KeyringBackend Backend() const { return store_.Backend(); }
  // The keyring's own words when it refused ("" otherwise).
  const std::string& Problem() const { return problem_; }

  // A save that carries a new password (the settings dialog's OK): writes
  // MailPass into `file`, or removes it when the keyring already holds this
  // very password. The caller closes the file, then calls Commit().
  void WriteInto(SettingsFile& file, const std::string& password);
  // After the file written by WriteInto was closed: hands the password to
  // the keyring; once it confirms, MailPass leaves the settings file.
  void Commit();
  // A save that does not carry the password (the shutdown's): MailPass
  // leaves `file` when the keyring holds the password it says.
  void Settle(SettingsFile& file) const;

 signals:
  // The password became known, or its place changed.
  void Changed();

 private:
  void Read();
  void Write(const std::string& password, bool clearFileOnSuccess);
  void WriteDone(const std::string& password, bool clearFileOnSuccess, const PasswordStore::Answer& answer);
  void RemoveFromFile();
  bool FileHolds(const SettingsFile& file, const std::string& password) const;
  void SetPlace(PasswordPlace place, const std::string& problem);

  PasswordStore& store_;
  std::string settingsPath_;
  TEncrypt scrambler_ = MailPassScrambler();
  std::string password_;
  bool known_ = false;
  PasswordPlace place_ = PasswordPlace::Asking;
  std::string problem_;
  // What the keyring confirmed holding ("" for no entry); nothing while unsure.
  std::optional<std::string> confirmed_;
  // Counts the passwords set by saves: a read that was asked for before the
  // last one answers too late to count.
  std::uint64_t generation_ = 0;
  // One keyring write at a time, so that they land in order; the newest
  // waiting one replaces an older waiting one.
  bool writing_ = false;
  std::optional<std::pair<std::string, bool>> waiting_;
  std::optional<std::string> toCommit_;
};

}  // namespace kesto
