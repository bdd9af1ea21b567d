#pragma once
// The window system's side of the gadget window's place among the others:
// above them or not, in the taskbar or not, and sending what waits in the
// display connection's buffer. TTopMostWindow and TIconHide hold the rules;
// one implementation per window system does the talking, so that the rules
// are tested without a desktop and a new window system adds a backend.
#include <QRect>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

#include "desktop/monitor_fit.h"

namespace kesto {

class WindowStacking {
 public:
  virtual ~WindowStacking() = default;
  // Called once with the gadget window, before it is first shown. A window
  // system whose surfaces the program shows itself (a Wayland layer
  // surface) takes over the window's showing, placing, drawing and pointer
  // here; Qt goes on managing the window's widgets as if it showed it.
  virtual void Host(QWidget& /*window*/) {}
  // Keeps the window above ordinary windows, or not, on its existing native
  // window: no re-show, no new window.
  virtual void SetAlwaysOnTop(QWidget& window, bool on) = 0;
  // For a window that is not mapped: it is to be left out of the taskbar and
  // the pager (or not) when it is mapped.
  virtual void MarkSkipTaskbar(QWidget& window, bool skip) = 0;
  // For a mapped window: asks the window manager to leave it out of the
  // taskbar and the pager (or not).
  virtual void RequestSkipTaskbar(QWidget& window, bool skip) = 0;
  // Brings the shown window in front of the other windows: a second start
  // of the program asks for the gadget, which may lie beneath the user's
  // windows or, kept below them, in its own layer.
  virtual void Raise(QWidget& window) {
    window.raise();
    window.activateWindow();
  }
  // Sends the requests that wait in the connection's buffer (an opacity
  // change, a state request) instead of leaving them for other traffic.
  virtual void Flush() = 0;
  // The monitors with their work areas, when the window system knows them
  // better than Qt's screens do; nothing otherwise.
  virtual std::optional<std::vector<MonitorArea>> Monitors() const { return std::nullopt; }
};

// What Qt alone can do: the stacking hint; no taskbar state, nothing to send.
class QtWindowStacking final : public WindowStacking {
 public:
  void SetAlwaysOnTop(QWidget& window, bool on) override;
  void MarkSkipTaskbar(QWidget&, bool) override {}
  void RequestSkipTaskbar(QWidget&, bool) override {}
  void Flush() override {}
};

// The monitors as `stacking` knows them, else as Qt's screens do.
std::vector<MonitorArea> MonitorsOf(const WindowStacking& stacking);

// The implementation for the window system the application runs on.
std::shared_ptr<WindowStacking> MakeWindowStacking();

}  // namespace kesto
