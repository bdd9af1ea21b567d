#pragma once
// The desktop's keyring for the password tests: gnome-keyring-daemon serving
// the Secret Service on a test's own session bus, with an unlocked login
// keyring in a temp folder (its own HOME, XDG_RUNTIME_DIR, XDG_DATA_HOME),
// in the foreground, stopped by its PID.
#include <QProcess>
#include <QString>

#include <memory>
#include <string>

#include "support/temp_dir.h"

namespace kesto::test {

class KeyringDaemon {
 public:
  KeyringDaemon() = default;
  ~KeyringDaemon();
  KeyringDaemon(const KeyringDaemon&) = delete;
  KeyringDaemon& operator=(const KeyringDaemon&) = delete;

  static bool Installed();
  // False (with the reason in Error()) when it did not come up on the bus
  // at `busAddress` within a few seconds.
  bool Start(const QString& busAddress);
  void Stop();
  const std::string& Error() const { return error_; }

 private:
  TempDir folder_;
  std::unique_ptr<QProcess> daemon_;
  std::string error_;
};

}  // namespace kesto::test
