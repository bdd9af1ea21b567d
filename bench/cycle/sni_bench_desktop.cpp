#include "sni_bench_desktop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include <cstdio>

#include "desktop/dbus/sni_tray_backend.h"

namespace kesto::bench {
namespace {

constexpr const char* kConfig = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

// One line of a child's output, waiting up to five seconds.
QByteArray ReadLine(QProcess& process) {
  QDeadlineTimer deadline(5000);
  process.waitForStarted(5000);
  while (!process.canReadLine() && !deadline.hasExpired() && process.state() == QProcess::Running)
    process.waitForReadyRead(int(deadline.remainingTime()));
  return process.readLine().trimmed();
}

void Stop(std::unique_ptr<QProcess>& process) {
  if (!process) return;
  process->terminate();
  if (!process->waitForFinished(3000)) {
    process->kill();
    process->waitForFinished(3000);
  }
  process.reset();
}

}  // namespace

SniBenchDesktop::~SniBenchDesktop() {
  QDBusConnection::disconnectFromBus("bench");
  Stop(host_);
  Stop(daemon_);
}

bool SniBenchDesktop::Start(const QString& hostProgram) {
  QFile config(folder_.filePath("bus.conf"));
  if (!folder_.isValid() || !config.open(QIODevice::WriteOnly)) return false;
  config.write(QString::fromLatin1(kConfig).arg(folder_.filePath("bus")).toUtf8());
  config.close();
  daemon_ = std::make_unique<QProcess>();
  daemon_->start("dbus-daemon", {"--nofork", "--nopidfile", "--print-address=1", "--config-file=" + config.fileName()});
  address_ = QString::fromUtf8(ReadLine(*daemon_));
  if (address_.isEmpty()) {
    std::fprintf(stderr, "bench_cycle: dbus-daemon did not start\n");
    return false;
  }
  host_ = std::make_unique<QProcess>();
  host_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  host_->start(hostProgram, {address_});
  if (ReadLine(*host_) != "ready") {
    std::fprintf(stderr, "bench_cycle: %s did not become the tray host\n", qPrintable(hostProgram));
    return false;
  }
  return true;
}

TrayBackendFactory SniBenchDesktop::TrayFactory() {
  const QDBusConnection bus = QDBusConnection::connectToBus(address_, "bench");
  return [bus](TrayBackend::Sink sink) { return std::make_unique<SniTrayBackend>(bus, std::move(sink)); };
}

bool SniBenchDesktop::WaitForItem() {
  QDeadlineTimer deadline(10000);
  while (!host_->canReadLine() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    host_->waitForReadyRead(10);
  }
  return host_->readLine().startsWith("item ");
}

}  // namespace kesto::bench
