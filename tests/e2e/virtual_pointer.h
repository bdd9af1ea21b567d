#pragma once
// A mouse for the private Wayland desktop: kesto_virtual_pointer run as the
// session's user, one command at a time, each answered once the compositor
// has it. Positions are the desktop's (sway's layout) coordinates.
#include <QPoint>
#include <QProcess>
#include <QSize>
#include <QString>

#include "e2e/wayland_desktop.h"

namespace kesto::test {

class VirtualPointer {
 public:
  static constexpr int kLeft = 272;  // Linux button codes
  static constexpr int kRight = 273;

  // `desktop` is the size of the box round all outputs, from (0, 0).
  explicit VirtualPointer(const WaylandDesktop& desktop, QSize desktopSize = QSize(1280, 800));
  ~VirtualPointer();
  VirtualPointer(const VirtualPointer&) = delete;
  VirtualPointer& operator=(const VirtualPointer&) = delete;

  bool Ready() const { return ready_; }
  bool MoveTo(QPoint at);
  bool Press(int button = kLeft);
  bool Release(int button = kLeft);
  // A press and a release where the pointer is.
  bool Click(int button = kLeft);
  // Two clicks whose events are stamped 30 ms apart, whatever the load.
  bool DoubleClick(int button = kLeft);
  // Presses at `from`, moves to `to` in `steps` even steps, releases there.
  bool Drag(QPoint from, QPoint to, int steps = 10);

 private:
  bool Do(const QString& command);

  QProcess process_;
  bool ready_ = false;
};

}  // namespace kesto::test
