#pragma once
// A D-Bus session bus of one test's own: a dbus-daemon on a socket in a
// temp folder, with no service folders (nothing is started behind the
// test's back) and every user admitted, so that a test running as root can
// talk to programs running as another user. Stopped by its own PID.
#include <QDBusConnection>
#include <QProcess>
#include <QString>

#include <memory>
#include <string>

#include "support/temp_dir.h"

namespace kesto::test {

class PrivateSessionBus {
 public:
  // A system bus is configured as one (a system service refuses a bus of
  // the session's type), yet still lets every user in and every name be taken.
  enum class Kind { Session, System };
  explicit PrivateSessionBus(Kind kind = Kind::Session) : kind_(kind) {}
  ~PrivateSessionBus();
  PrivateSessionBus(const PrivateSessionBus&) = delete;
  PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

  // False (with the reason in Error()) when the daemon would not start.
  bool Start();
  void Stop();
  const std::string& Error() const { return error_; }
  // The address for DBUS_SESSION_BUS_ADDRESS, e.g. "unix:path=/tmp/.../bus".
  const QString& Address() const { return address_; }
  // A new connection to this bus under `name` (Qt's connection name, unique
  // per process); disconnected again by Stop() or the destructor.
  QDBusConnection Connect(const QString& name);

 private:
  Kind kind_;
  TempDir folder_;
  std::unique_ptr<QProcess> daemon_;
  QString address_;
  QStringList connections_;
  std::string error_;
};

}  // namespace kesto::test
