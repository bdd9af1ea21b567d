#pragma once
// Window stacking on X11: Qt's stacking hint, the taskbar state that Qt does
// not set (EWMH's SKIP_TASKBAR and SKIP_PAGER), and a flush of the
// connection, which Qt would otherwise leave for its next traffic.
#include "desktop/window_stacking.h"

namespace kesto::x11 {

class X11WindowStacking final : public WindowStacking {
 public:
  void SetAlwaysOnTop(QWidget& window, bool on) override;
  void MarkSkipTaskbar(QWidget& window, bool skip) override;
  void RequestSkipTaskbar(QWidget& window, bool skip) override;
  void Flush() override;
};

}  // namespace kesto::x11
