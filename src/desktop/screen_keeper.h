#pragma once
// TScreenKeeper: keeps its window wholly on a monitor. At start a saved
// place may lie on a monitor that has since been unplugged; while the
// program runs a monitor may go, shrink or move. Each time, a window that is
// not wholly on some monitor moves wholly onto the one it belongs to (see
// KeptOnAMonitor). It is a child of the window it serves.
#include <QObject>
#include <QWidget>

#include <functional>
#include <vector>

#include "desktop/monitor_fit.h"

class QScreen;

namespace kesto {

class TScreenKeeper : public QObject {
  Q_OBJECT

 public:
  // Watches Qt's screens: added, removed, resized, moved, their work areas.
  explicit TScreenKeeper(QWidget* window);

  // The monitors as the window system knows them; Qt's screens when unset.
  // No monitor at all (a compositor that has none yet) leaves the window
  // where it is.
  std::function<std::vector<MonitorArea>()> Monitors;

  // Moves the window when it is not wholly on a monitor; true when it moved.
  bool Keep();

 private:
  void Watch(QScreen* screen);
  // After the screens' change has settled: Qt reports a new monitor's
  // place and its work area in steps.
  void KeepSoon();

  QWidget* window_;
  bool queued_ = false;
};

}  // namespace kesto
