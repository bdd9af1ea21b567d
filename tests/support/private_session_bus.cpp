#include "support/private_session_bus.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>

namespace kesto::test {
namespace {

// A session bus as the desktop's, minus its service folders and with every
// user let in (the desktop programs of the e2e tests run as another uid).
constexpr const char* kConfig = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>@TYPE@</type>
  <listen>unix:path=@SOCKET@</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>@RECEIVE@
  </policy>
</busconfig>
)";

}  // namespace

PrivateSessionBus::~PrivateSessionBus() { Stop(); }

bool PrivateSessionBus::Start() {
  // Programs of other users (a desktop run as an unprivileged one) reach the
  // socket through the folder; nothing else in it is theirs to read.
  ::chmod(folder_.Path().c_str(), 0711);
  std::string config = kConfig;
  const std::string socket = folder_.File("bus");
  config.replace(config.find("@SOCKET@"), 8, socket);
  const bool system = kind_ == Kind::System;
  config.replace(config.find("@TYPE@"), 6, system ? "system" : "session");
  // A system bus refuses every reply and signal unless a rule lets it through.
  config.replace(config.find("@RECEIVE@"), 9, system ? "\n    <allow receive_sender=\"*\"/>" : "");
  const std::string configPath = folder_.Write("bus.conf", config);
  daemon_ = std::make_unique<QProcess>();
  daemon_->setProcessChannelMode(QProcess::SeparateChannels);
  // A test that crashes leaves no daemon behind.
  daemon_->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
  daemon_->start("dbus-daemon", {"--nofork", "--nopidfile", "--print-address=1",
                                 "--config-file=" + QString::fromStdString(configPath)});
  if (!daemon_->waitForStarted(5000)) {
    error_ = "dbus-daemon did not start: " + daemon_->errorString().toStdString();
    return false;
  }
  // The daemon prints its address once it listens.
  QByteArray line;
  while (!line.contains('\n') && daemon_->state() == QProcess::Running) {
    if (!daemon_->waitForReadyRead(5000)) break;
    line += daemon_->readAllStandardOutput();
  }
  if (!line.contains('\n')) {
    error_ = "dbus-daemon printed no address: " + daemon_->readAllStandardError().toStdString();
    return false;
  }
  address_ = QString::fromUtf8(line.left(line.indexOf('\n')).trimmed());
  return true;
}

QDBusConnection PrivateSessionBus::Connect(const QString& name) {
  connections_ << name;
  return QDBusConnection::connectToBus(address_, name);
}

void PrivateSessionBus::Stop() {
  for (const QString& name : connections_) QDBusConnection::disconnectFromBus(name);
  connections_.clear();
  if (!daemon_) return;
  daemon_->terminate();
  if (!daemon_->waitForFinished(3000)) {
    daemon_->kill();
    daemon_->waitForFinished(3000);
  }
  daemon_.reset();
}

}  // namespace kesto::test
