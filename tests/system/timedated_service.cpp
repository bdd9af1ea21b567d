/*
 * Runs the real systemd-timedated against the private system bus held in bus_, so StartBus must
 * succeed before StartTimedated can hand the child that bus's address. StartTimedated starts
 * timedated under setpriv and polls the bus until it owns org.freedesktop.timedate1. Everything
 * the process prints goes to one merged channel. Log drains that channel into log_, which
 * LogComesToHold polls and which outlives the process after StopTimedated. The destructor stops
 * any process still running.
 */
#include "system/timedated_service.h"

#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QThread>

#include <signal.h>
#include <sys/prctl.h>

namespace kesto::test {

// StopTimedated returns at once when nothing was started, so destroying a service whose start
// failed or never ran is fine.
TimedatedService::~TimedatedService() { StopTimedated(); }

bool TimedatedService::StartBus() {
  // The bus's own reason is copied into error_, so callers read every failure through Error()
  // alone.
  if (!bus_.Start()) {
    error_ = bus_.Error();
    return false;
  }
  return true;
}

bool TimedatedService::StartTimedated(const QString& ntpServices) {
  // Checking first turns a missing systemd into a readable reason instead of a later start failure
  // from setpriv.
  if (!QFileInfo(kTimedatedProgram).isExecutable()) {
    error_ = std::string(kTimedatedProgram) + " is not installed (Debian package systemd)";
    return false;
  }
  timedated_ = std::make_unique<QProcess>();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DBUS_SYSTEM_BUS_ADDRESS", bus_.Address());
  // Without a time service to look after, NTP is off and systemd's manager is never asked.
  env.insert("SYSTEMD_TIMEDATED_NTP_SERVICES", ntpServices);
  // Sending the log to the console puts it on standard error, and the merged channel set next lets
  // Log read it with the rest of the output.
  env.insert("SYSTEMD_LOG_TARGET", "console");
  timedated_->setProcessEnvironment(env);
  timedated_->setProcessChannelMode(QProcess::MergedChannels);
  // The modifier runs in the forked child before exec, so the child gets SIGTERM if the test
  // process dies without calling StopTimedated.
  timedated_->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
  // setpriv and the stub exec in turn, so the PID is timedated's own.
  timedated_->start("setpriv", {"--bounding-set=-sys_time", "--", QString(KESTO_CLOCK_STUB_EXEC), kTimedatedProgram});
  // This only proves that setpriv was executed; whether timedated itself came up is decided by the
  // name poll below.
  if (!timedated_->waitForStarted(5000)) {
    error_ = "timedated did not start: " + timedated_->errorString().toStdString();
    return false;
  }
  // It is ready once it holds its name on the bus.
  QDBusConnection probe = bus_.Connect("timedated-ready");
  const QDeadlineTimer deadline(10000);
  while (!probe.interface()->isServiceRegistered("org.freedesktop.timedate1")) {
    // A process that has exited can never take the name, so the loop stops at once rather than
    // waiting out the 10 s. The error carries Log(), which holds timedated's own explanation.
    if (timedated_->state() != QProcess::Running || deadline.hasExpired()) {
      error_ = "timedated did not take its name: " + Log().toStdString();
      return false;
    }
    QThread::msleep(20);
  }
  return true;
}

QString TimedatedService::Log() {
  // readAll returns only what arrived since the last call, so appending keeps the whole log. After
  // StopTimedated resets the pointer, log_ is returned unchanged.
  if (timedated_) log_ += QString::fromUtf8(timedated_->readAll());
  return log_;
}

bool TimedatedService::LogComesToHold(const QString& text) {
  while (!Log().contains(text))
    if (!timedated_ || !timedated_->waitForReadyRead(10000)) return Log().contains(text);
  return true;
}

void TimedatedService::StopTimedated() {
  if (!timedated_) return;
  timedated_->terminate();
  // SIGTERM gets 3 s. Then kill sends SIGKILL and waits another 3 s.
  if (!timedated_->waitForFinished(3000)) {
    timedated_->kill();
    timedated_->waitForFinished(3000);
  }
  // The last output is drained before the reset, so Log still shows what timedated wrote while
  // shutting down.
  Log();
  timedated_.reset();
}

}  // namespace kesto::test
