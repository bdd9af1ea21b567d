/*
 * Starts a throwaway X11 desktop for one test, runs commands inside it and tears it all down.
 * Start() brings up Xvfb, reads back the display it chose and applies any planned RandR monitors.
 * It then starts openbox and tint2, waiting at each step until that piece visibly works.
 * StartSniTray() can add a private session bus with a D-Bus tray host. Environment() is what every
 * child gets, so only programs launched after StartSniTray() see that bus.
 */
#include "e2e/test_desktop.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <functional>

#include <sys/stat.h>

#include "support/private_session_bus.h"

namespace kesto::test {

TestDesktop::TestDesktop() {
  QDir().mkpath(QString::fromStdString(run_.File("home")));
  QDir().mkpath(QString::fromStdString(run_.File("runtime")));
  ::chmod(run_.File("runtime").c_str(), 0700);
}

TestDesktop::~TestDesktop() {
  // Stops in reverse of starting: the tray host while its bus still exists, then the bus, then the
  // X clients before the Xvfb server they are connected to.
  Stop(sniTray_);
  if (bus_) bus_->Stop();
  Stop(tint2_);
  Stop(openbox_);
  Stop(xvfb_);
}

QProcessEnvironment TestDesktop::Environment() const {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", Display());
  env.insert("HOME", QString::fromStdString(run_.File("home")));
  env.insert("XDG_RUNTIME_DIR", QString::fromStdString(run_.File("runtime")));
  env.insert("QT_QPA_PLATFORM", "xcb");
  // The XEmbed tray, not a StatusNotifier host, unless the test asked for one.
  if (bus_)
    env.insert("DBUS_SESSION_BUS_ADDRESS", bus_->Address());
  else
    env.remove("DBUS_SESSION_BUS_ADDRESS");
  return env;
}

std::unique_ptr<QProcess> TestDesktop::Launch(const QString& program, const QStringList& args) const {
  auto process = std::make_unique<QProcess>();
  process->setProcessEnvironment(Environment());
  process->setProcessChannelMode(QProcess::MergedChannels);
  process->start(program, args);
  process->waitForStarted(5000);
  return process;
}

// SIGTERM first with 3 s to exit, then SIGKILL with 2 s more; the pointer is reset either way, so
// a second Stop is a no-op.
void TestDesktop::Stop(std::unique_ptr<QProcess>& process) {
  if (!process) return;
  if (process->state() != QProcess::NotRunning) {
    process->terminate();  // SIGTERM to this process's own PID
    if (!process->waitForFinished(3000)) {
      process->kill();
      process->waitForFinished(2000);
    }
  }
  process.reset();
}

CommandResult TestDesktop::Run(const QString& program, const QStringList& args) const {
  QProcess process;
  process.setProcessEnvironment(Environment());
  process.start(program, args);
  return Finish(process);
}

// On a time-out the program is killed and the default result (exit code -1, no output) comes back;
// a crash also gives -1 but keeps what was written. stdout and stderr are read apart, so err stays
// empty when the channels were merged.
CommandResult Finish(QProcess& process, int timeoutMs) {
  CommandResult result;
  if (!process.waitForFinished(timeoutMs)) {
    process.kill();
    process.waitForFinished(2000);
    return result;
  }
  result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  result.out = process.readAllStandardOutput().toStdString();
  result.err = process.readAllStandardError().toStdString();
  return result;
}

bool TestDesktop::WaitFor(const std::function<bool()>& check, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  while (true) {
    // check runs at least once, even with a zero timeout, and the deadline is tested only after
    // it, so a call can overrun timeoutMs by one check plus 50 ms.
    if (check()) return true;
    if (clock.elapsed() > timeoutMs) return false;
    QThread::msleep(50);
  }
}

bool TestDesktop::Start() {
  // Xvfb picks a free display itself and writes its number once it accepts
  // connections, so tests running side by side never meet on one display.
  xvfb_ = std::make_unique<QProcess>();
  xvfb_->setProcessChannelMode(QProcess::SeparateChannels);
  const QString screen = QString("%1x%2x24").arg(screenSize_.width()).arg(screenSize_.height());
  // -noreset: the monitors set with xrandr last beyond the last client.
  xvfb_->start("Xvfb", {"-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"});
  QByteArray number;
  // Reads Xvfb's stdout until a whole line arrives or Xvfb exits; "99\n" trims to 99, which
  // Display() turns into ":99". If Xvfb dies without writing, the empty text fails toInt.
  WaitFor(
      [&] {
        xvfb_->waitForReadyRead(50);
        number += xvfb_->readAllStandardOutput();
        return number.contains('\n') || xvfb_->state() == QProcess::NotRunning;
      },
      10000);
  bool ok = false;
  display_ = number.trimmed().toInt(&ok);
  // The comma expression stores the message in error_ and then yields false; every failure below
  // uses the same form.
  if (!ok) return error_ = "Xvfb did not start", false;
  for (const auto& [name, area] : plannedMonitors_)
    if (!SetMonitor(name, area)) return false;

  // On a busy machine the window manager can be slow to claim the screen, or
  // die while it starts; a second try costs little and saves a false failure.
  const auto managed = [&] {
    // xprop prints "window id" only once a window manager has set this property on the root
    // window.
    return Run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).out.find("window id") != std::string::npos;
  };
  bool managing = false;
  for (int attempt = 0; attempt < 2 && !managing; ++attempt) {
    Stop(openbox_);
    openbox_ = Launch("openbox", {});
    managing = WaitFor(managed, 15000);
  }
  if (!managing) {
    const std::string output = openbox_ ? openbox_->readAll().toStdString() : std::string();
    return error_ = "openbox did not start: " + output, false;
  }
  return StartTint2() || (error_ = "tint2 did not start", false);
}

bool TestDesktop::StartTint2() {
  // The config is made once per run folder from the system's tint2rc, and is reused when tint2 is
  // started again after StopTint2().
  const QString rc = QString::fromStdString(run_.File("tint2rc"));
  if (!QFile::exists(rc)) {
    QFile in("/etc/xdg/tint2/tint2rc");
    if (!in.open(QIODevice::ReadOnly)) return false;
    QString text = QString::fromUtf8(in.readAll());
    text.replace(QRegularExpression("^panel_items = .*$", QRegularExpression::MultilineOption), "panel_items = TSC");
    QFile out(rc);
    if (!out.open(QIODevice::WriteOnly)) return false;
    out.write(text.toUtf8());
  }
  tint2_ = Launch("tint2", {"-c", rc});
  return WaitFor([&] { return Run("xdotool", {"search", "--classname", "tint2"}).exitCode == 0; }, 10000);
}

void TestDesktop::StopTint2() { Stop(tint2_); }

// Builds RandR's W/mmxH/mm+X+Y geometry; a 1280x800 area at (0,0) gives "1280/338x800/211+0+0",
// the millimetres rounded down by integer division.
bool TestDesktop::SetMonitor(const QString& name, const QRect& area) {
  // Sizes in millimetres at 96 dots per inch, as Xvfb gives its screen.
  const QString geometry = QString("%1/%2x%3/%4+%5+%6")
                               .arg(area.width())
                               .arg(area.width() * 254 / 960)
                               .arg(area.height())
                               .arg(area.height() * 254 / 960)
                               .arg(area.x())
                               .arg(area.y());
  // Only the first successful call passes "screen"; outputTaken_ is set after success, so a failed
  // first call leaves the next call to take it.
  const bool first = !outputTaken_;
  const CommandResult set = Run("xrandr", {"--setmonitor", name, geometry, first ? "screen" : "none"});
  if (set.exitCode != 0) return error_ = "xrandr --setmonitor failed: " + set.err, false;
  outputTaken_ = true;
  return true;
}

bool TestDesktop::RemoveMonitor(const QString& name) {
  const CommandResult removed = Run("xrandr", {"--delmonitor", name});
  if (removed.exitCode != 0) return error_ = "xrandr --delmonitor failed: " + removed.err, false;
  return true;
}

bool TestDesktop::StartSniTray() {
  // The bus exists before the tray host launches, so Environment() hands its address to the tray
  // host and to every later program.
  bus_ = std::make_unique<PrivateSessionBus>();
  if (!bus_->Start()) return error_ = bus_->Error(), false;
  // -w: its own watcher, as a desktop's tray brings one.
  sniTray_ = Launch("gtk-sni-tray-standalone", {"-w", "--top", "--end", "-s", "32", "-c", "#203040"});
  QDBusConnection bus = bus_->Connect("test-desktop-sni");
  if (WaitFor([&] { return bus.interface()->isServiceRegistered("org.kde.StatusNotifierWatcher").value(); }, 15000))
    return true;
  return error_ = "gtk-sni-tray-standalone registered no watcher: " + sniTray_->readAll().toStdString(), false;
}

}  // namespace kesto::test
