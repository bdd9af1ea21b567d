/*
 * Starts a private session bus, then `bench_sni_host` as a child process on it, and checks the
 * host through the lines it prints: "ready" after start and "item NAME" once the tray item has
 * registered. The benchmark's SNI tray backends are built on their own connection to the same bus.
 * `WaitForItem` reads from `host_`, so it needs a successful `Start` first. The destructor stops
 * the host, then the bus.
 */
#include "sni_bench_desktop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <cstdio>

#include "desktop/dbus/sni_tray_backend.h"

namespace kesto::bench {
namespace {

// One line of a child's output, waiting up to five seconds.
QByteArray ReadLine(QProcess& process) {
  // The one deadline covers every partial read, so the whole wait stays at five seconds; the loop
  // also ends if the child exits. With no full line, an empty line comes back and never equals
  // "ready".
  QDeadlineTimer deadline(5000);
  process.waitForStarted(5000);
  while (!process.canReadLine() && !deadline.hasExpired() && process.state() == QProcess::Running)
    process.waitForReadyRead(int(deadline.remainingTime()));
  return process.readLine().trimmed();
}

// A polite terminate first, a kill only after three seconds; the reset leaves the pointer empty,
// so a second call does nothing.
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
  Stop(host_);
  bus_.Stop();
}

bool SniBenchDesktop::Start(const QString& hostProgram) {
  if (!bus_.Start()) {
    std::fprintf(stderr, "bench_cycle: %s\n", bus_.Error().c_str());
    return false;
  }
  host_ = std::make_unique<QProcess>();
  host_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  // The bus address is the host's only argument, as its usage line asks.
  host_->start(hostProgram, {bus_.Address()});
  if (ReadLine(*host_) != "ready") {
    std::fprintf(stderr, "bench_cycle: %s did not become the tray host\n", qPrintable(hostProgram));
    return false;
  }
  return true;
}

TrayBackendFactory SniBenchDesktop::TrayFactory() {
  // The connection is captured by value, so every backend the factory makes shares it.
  const QDBusConnection bus = bus_.Connect("bench");
  return [bus](TrayBackend::Sink sink) { return std::make_unique<SniTrayBackend>(bus, std::move(sink)); };
}

bool SniBenchDesktop::WaitForItem() {
  QDeadlineTimer deadline(10000);
  // Events run here, so this process's tray item can register and answer the host's calls while
  // the host's next line is awaited, for ten seconds at most.
  while (!host_->canReadLine() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    host_->waitForReadyRead(10);
  }
  return host_->readLine().startsWith("item ");
}

}  // namespace kesto::bench
