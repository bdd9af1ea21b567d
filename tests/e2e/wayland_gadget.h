#pragma once
// The real program on the private Wayland desktop, run as the session's
// user from a folder of that user's holding a copy of the executable, its
// skins and its settings file.
#include <QPoint>
#include <QProcess>
#include <QString>

#include <optional>
#include <string>

#include "e2e/gadget_process.h"
#include "e2e/wayland_desktop.h"

namespace kesto::test {

class WaylandGadget {
 public:
  explicit WaylandGadget(WaylandDesktop& desktop);
  ~WaylandGadget();  // SIGTERM, then SIGKILL if it will not end
  WaylandGadget(const WaylandGadget&) = delete;
  WaylandGadget& operator=(const WaylandGadget&) = delete;

  void WriteSettings(const Settings& settings) const;
  // Runs the program with LeakSanitizer on (where it was built with it):
  // whatever it leaks is reported in Output() when it ends.
  void CheckLeaks() { checkLeaks_ = true; }
  std::string Setting(const std::string& key, const std::string& missing = "<missing>") const;

  // Launches the program with "--platform `platform`" ("wayland": its window
  // is a layer surface; "x11": an X11 window on XWayland) and waits until
  // its window is shown.
  bool Start(const QString& platform);
  const std::string& Error() const { return error_; }
  qint64 Pid() const { return pid_; }
  bool Running() const { return process_.state() != QProcess::NotRunning; }
  // True once the window is shown (or, with false, hidden): a layer surface
  // as the program's log says (sway lists no layer surfaces), an X11 window
  // as sway's tree has it.
  bool WaitWindow(bool shown, int timeoutMs = 5000) const;
  // The layer surface's place in the desktop as the log says it last.
  std::optional<QPoint> LayerPlace() const;

  // `kestomon ARGS` run as the session's user from the program's folder:
  // another start of the program, e.g. a command to this one.
  CommandResult Command(const QStringList& args) const;

  int Terminate();
  int WaitForExit(int timeoutMs);
  std::string Output() const;

 private:
  WaylandDesktop& desktop_;
  std::string folder_;
  QProcess process_;
  qint64 pid_ = 0;
  QString platform_;
  bool checkLeaks_ = false;
  std::string error_;
};

}  // namespace kesto::test
