#pragma once
// Window stacking on X11: Qt's stacking hint, the taskbar state that Qt does
// not set (EWMH's SKIP_TASKBAR and SKIP_PAGER), and a flush of the
// connection, which Qt would otherwise leave for its next traffic; and each
// monitor's work area.
#include "desktop/window_stacking.h"

namespace kesto::x11 {

class X11WindowStacking final : public WindowStacking {
 public:
  void SetAlwaysOnTop(QWidget& window, bool on) override;
  void MarkSkipTaskbar(QWidget& window, bool skip) override;
  void RequestSkipTaskbar(QWidget& window, bool skip) override;
  void Flush() override;
  // Qt's screens, each with the work area that the panels' strips leave on
  // it (Qt gives each of several monitors its whole area).
  std::optional<std::vector<MonitorArea>> Monitors() const override;
};

}  // namespace kesto::x11
