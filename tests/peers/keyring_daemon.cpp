/*
 * Runs gnome-keyring-daemon as a child process for tests, kept inside the object's temp folder and
 * pointed at a given session bus. Start builds a fresh environment, launches the daemon in the
 * foreground and gives it the login password on standard input. It then polls the bus until the
 * Secret Service name appears, the daemon exits or ten seconds pass, and on failure leaves the
 * reason in error_. Stop, also called by the destructor, ends the process with SIGTERM and falls
 * back to a kill.
 */
#include "peers/keyring_daemon.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QThread>

namespace kesto::test {
namespace {

constexpr const char* kProgram = "gnome-keyring-daemon";
constexpr int kStartTimeoutMs = 10000;

}  // namespace

KeyringDaemon::~KeyringDaemon() { Stop(); }

bool KeyringDaemon::Installed() { return !QStandardPaths::findExecutable(kProgram).isEmpty(); }

bool KeyringDaemon::Start(const QString& busAddress) {
  const QString home = QString::fromStdString(folder_.File("home"));
  const QString runtime = QString::fromStdString(folder_.File("run"));
  // Owner-only folders for the daemon's home and runtime files.
  for (const QString& folder : {home, runtime}) ::mkdir(folder.toLocal8Bit().constData(), 0700);

  // Starts empty and copies only PATH from the test process, so the daemon sees nothing of the
  // caller's session besides the bus given here.
  QProcessEnvironment environment;
  environment.insert("PATH", qEnvironmentVariable("PATH"));
  environment.insert("HOME", home);
  environment.insert("XDG_RUNTIME_DIR", runtime);
  environment.insert("XDG_DATA_HOME", home + "/.local/share");
  environment.insert("XDG_CONFIG_HOME", home + "/.config");
  environment.insert("DBUS_SESSION_BUS_ADDRESS", busAddress);
  daemon_ = std::make_unique<QProcess>();
  daemon_->setProcessEnvironment(environment);
  daemon_->setProcessChannelMode(QProcess::MergedChannels);
  daemon_->setStandardOutputFile(QString::fromStdString(folder_.File("daemon.log")));
  // A test that crashes leaves no daemon behind.
  daemon_->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
  // --unlock reads the login keyring's password from standard input and
  // creates that keyring unlocked, so nothing ever asks a user.
  daemon_->start(kProgram, {"--foreground", "--unlock", "--components=secrets"});
  if (!daemon_->waitForStarted(5000)) {
    error_ = std::string(kProgram) + " did not start: " + daemon_->errorString().toStdString();
    return false;
  }
  daemon_->write("kestomon-test-login");
  // Written out now: the daemon reads to the end before it goes on.
  daemon_->waitForBytesWritten(5000);
  // Closing standard input gives the daemon the end of input it reads up to.
  daemon_->closeWriteChannel();

  // Ready once it owns the Secret Service's name on the bus.
  const QString connectionName = "keyring-daemon-watch";
  bool ready = false;
  {
    // Scoped so the connection object is gone before disconnectFromBus drops the named connection.
    QDBusConnection bus = QDBusConnection::connectToBus(busAddress, connectionName);
    QElapsedTimer waited;
    waited.start();
    while (!ready && daemon_->state() == QProcess::Running && waited.elapsed() < kStartTimeoutMs) {
      ready = bus.isConnected() && bus.interface()->isServiceRegistered("org.freedesktop.secrets").value();
      if (!ready) QThread::msleep(50);
    }
  }
  QDBusConnection::disconnectFromBus(connectionName);
  if (!ready) {
    error_ = std::string(kProgram) +
             (daemon_->state() == QProcess::Running ? " did not come up on the bus: "
                                                    : " ended with " + std::to_string(daemon_->exitCode()) + ": ") +
             folder_.Read("daemon.log");
  }
  return ready;
}

void KeyringDaemon::Stop() {
  if (!daemon_) return;
  if (daemon_->state() != QProcess::NotRunning) {
    ::kill(static_cast<pid_t>(daemon_->processId()), SIGTERM);
    // SIGTERM comes first; only after 5 seconds without an exit does it fall back to
    // QProcess::kill.
    if (!daemon_->waitForFinished(5000)) {
      daemon_->kill();
      daemon_->waitForFinished(3000);
    }
  }
  daemon_.reset();
}

}  // namespace kesto::test
