#pragma once
// A private Wayland desktop for one test: sway (headless, with XWayland) and
// waybar as the StatusNotifierItem tray host, on a session bus of the test's
// own. sway refuses to run as root, so the desktop and every program on it
// run as an unprivileged user (SessionUid()); the test process itself talks to the
// bus and reads the window tree from outside. Each process is stopped by its
// own PID.
#include <QDBusConnection>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "e2e/test_desktop.h"
#include "support/private_session_bus.h"
#include "support/temp_dir.h"

namespace kesto::test {

// One window sway manages, as its tree shows it.
struct SwayWindow {
  qint64 pid = 0;
  QString appId;  // the Wayland app_id, or the X11 class under XWayland
  QString shell;  // "xdg_shell" or "xwayland"
  QRect rect;
  bool floating = false;
};

class WaylandDesktop {
 public:
  // The desktop's user: nobody (no home, no groups) when the test runs as
  // root, else the test's own user.
  static uid_t SessionUid();

  WaylandDesktop();
  ~WaylandDesktop();
  WaylandDesktop(const WaylandDesktop&) = delete;
  WaylandDesktop& operator=(const WaylandDesktop&) = delete;

  // Starts the bus, sway and (when `tray`) waybar; false with the reason in
  // Error() when a piece would not come up.
  bool Start(bool tray = true);
  const std::string& Error() const { return error_; }

  // The session's environment: WAYLAND_DISPLAY, DISPLAY (XWayland),
  // DBUS_SESSION_BUS_ADDRESS, XDG_RUNTIME_DIR, HOME, SWAYSOCK.
  QProcessEnvironment Environment() const;
  // Starts `program args` in `process` as the session's user.
  static void StartAsUser(QProcess& process, const QString& program, const QStringList& args);
  // Runs a program as the session's user and waits for it (at most 10 s).
  CommandResult Run(const QString& program, const QStringList& args, const QString& folder = {}) const;
  // A connection of the test process to the session bus.
  QDBusConnection Bus() { return bus_.Connect("wayland-desktop-test"); }
  PrivateSessionBus& SessionBus() { return bus_; }

  // The whole desktop as grim takes it (null when it could not).
  QImage Screenshot() const;
  // Runs a sway command ("[app_id=x] floating enable, ..."); true when sway took it.
  bool Sway(const QString& command) const;
  // A second monitor (HEADLESS-2) at `area` of the desktop, with the same background.
  bool AddOutput(const QRect& area) const;

  // The windows sway manages now (a hidden Qt window has no node at all).
  std::vector<SwayWindow> Windows() const;
  std::vector<SwayWindow> WindowsOf(qint64 pid) const;

  bool StartWaybar();
  void StopWaybar();
  // The global shortcuts of a KDE desktop on this session's bus:
  // kglobalaccel5 holding the keys, xdg-desktop-portal with its KDE back-end
  // (which needs XDG_CURRENT_DESKTOP=KDE) offering GlobalShortcuts.
  bool StartShortcutPortal();
  qint64 WaybarPid() const { return waybar_ ? waybar_->processId() : 0; }

  // A new folder the session's user owns (for a copy of the program).
  std::string NewUserFolder();

 private:
  std::unique_ptr<QProcess> Launch(const QString& program, const QStringList& args, const QString& log) const;
  static void Stop(std::unique_ptr<QProcess>& process);

  TempDir root_;
  PrivateSessionBus bus_;
  std::unique_ptr<QProcess> sway_, waybar_;
  std::vector<std::unique_ptr<QProcess>> portal_;  // in the order started
  QString waylandDisplay_, xDisplay_, swaySocket_;
  int folders_ = 0;
  std::string error_;
};

}  // namespace kesto::test
