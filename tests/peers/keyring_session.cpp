/*
 * Builds the one private session bus shared by a test program's keyring tests, and keeps the
 * outcome in file-scope state that the static accessors read. SetUp clears the desktop variables,
 * checks that gnome-keyring is installed when one is wanted, starts the bus and exports its
 * address, and starts the daemon when asked. Last, it checks that the process's session bus really
 * is the new one. The first failure is left in problem and stops the remaining steps.
 */
#include "peers/keyring_session.h"

#include <unistd.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include <cstdlib>

namespace kesto::test {
namespace {

std::string problem;
bool keyringMissing = false;
QString busAddress;

}  // namespace

const std::string& KeyringSession::Problem() { return problem; }
bool KeyringSession::KeyringMissing() { return keyringMissing; }
const QString& KeyringSession::BusAddress() { return busAddress; }

void KeyringSession::SetUp() {
  for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_SESSION_VERSION"}) ::unsetenv(name);
  if (keyring_ == Keyring::Running && !KeyringDaemon::Installed()) {
    keyringMissing = true;
    problem = "gnome-keyring-daemon is not installed";
    return;
  }
  bus_ = std::make_unique<PrivateSessionBus>();
  if (!bus_->Start()) {
    problem = bus_->Error();
    return;
  }
  busAddress = bus_->Address();
  ::setenv("DBUS_SESSION_BUS_ADDRESS", busAddress.toUtf8().constData(), 1);
  if (keyring_ == Keyring::Running) {
    daemon_ = std::make_unique<KeyringDaemon>();
    if (!daemon_->Start(busAddress)) {
      problem = daemon_->Error();
      return;
    }
  }
  // The process's session bus must be this one: a name taken on it shows
  // there, and on no bus connected before.
  const QString marker = "org.kestomon.TestSession" + QString::number(::getpid());
  QDBusConnection own = bus_->Connect("keyring-session-marker");
  own.registerService(marker);
  if (!QDBusConnection::sessionBus().interface()->isServiceRegistered(marker).value())
    problem = "the process was connected to another session bus before the test's own";
}

void KeyringSession::TearDown() {
  // The daemon goes before the bus it is registered on.
  daemon_.reset();  // stopped by its PID
  bus_.reset();
}

}  // namespace kesto::test
