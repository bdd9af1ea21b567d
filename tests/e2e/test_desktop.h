#pragma once
// A private X desktop for one test: Xvfb on a free display, openbox as the
// window manager and tint2 as the taskbar and tray host. Everything runs
// with its HOME in a temp folder; only the processes started here are
// stopped, each by its own PID.
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/private_session_bus.h"
#include "support/temp_dir.h"

namespace kesto::test {

struct CommandResult {
  int exitCode = -1;  // -1 after a crash or a time-out
  std::string out;
  std::string err;  // where the program kept its stderr apart
};

// Waits for a started program (killed by its own PID after `timeoutMs`)
// and gives what it ended with and wrote.
CommandResult Finish(QProcess& process, int timeoutMs = 10000);

class TestDesktop {
 public:
  TestDesktop();
  ~TestDesktop();
  TestDesktop(const TestDesktop&) = delete;
  TestDesktop& operator=(const TestDesktop&) = delete;

  // The X screen's size: the box round every monitor. Before Start().
  void SetScreenSize(QSize size) { screenSize_ = size; }
  // Monitors made (SetMonitor) before the window manager and the panel
  // start, so that they lay themselves out on them. Before Start().
  void PlanMonitors(std::vector<std::pair<QString, QRect>> monitors) { plannedMonitors_ = std::move(monitors); }
  // False (with the reason in Error()) when a piece would not start.
  bool Start();
  const std::string& Error() const { return error_; }
  QString Display() const { return QString(":%1").arg(display_); }
  QProcessEnvironment Environment() const;

  // Runs a command on this desktop and waits for it (at most 10 s).
  CommandResult Run(const QString& program, const QStringList& args) const;
  // Polls `check` every 50 ms for up to `timeoutMs`.
  static bool WaitFor(const std::function<bool()>& check, int timeoutMs);

  // Monitors within the one X screen, as RandR 1.5 describes them (Qt's
  // xcb plug-in makes a QScreen of each). The first one made takes the
  // screen's own output, so that the monitor RandR makes of that output
  // goes; the others show no output. Qt hears of each change at once.
  bool SetMonitor(const QString& name, const QRect& area);
  bool RemoveMonitor(const QString& name);

  void StopTint2();
  bool StartTint2();

  // A session bus of the desktop's own with a StatusNotifierItem tray host
  // (gtk-sni-tray-standalone, which brings its own watcher): an X11 desktop
  // whose tray is reached over D-Bus. Programs started afterwards get the bus.
  bool StartSniTray();
  PrivateSessionBus* SessionBus() { return bus_.get(); }

 private:
  std::unique_ptr<QProcess> Launch(const QString& program, const QStringList& args) const;
  static void Stop(std::unique_ptr<QProcess>& process);

  TempDir run_;
  int display_ = 0;
  QSize screenSize_{1280, 800};
  bool outputTaken_ = false;
  std::vector<std::pair<QString, QRect>> plannedMonitors_;
  std::string error_;
  std::unique_ptr<QProcess> xvfb_, openbox_, tint2_, sniTray_;
  std::unique_ptr<PrivateSessionBus> bus_;
};

}  // namespace kesto::test
