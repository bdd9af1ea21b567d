#pragma once
// TScreenDocker: makes its window snap to the edges of the monitor under it
// and of that monitor's work area while the user drags it. It is a child of the window it serves (at most one per
// window); the window's drag (TWindowDrag) hands it every proposed rectangle.
#include <QObject>
#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

#include "desktop/dock_rules.h"
#include "desktop/monitor_fit.h"

namespace kesto {

enum class TDockArea { daScreen, daWorkArea };

class TScreenDocker : public QObject {
  Q_OBJECT

 public:
  using DockedEvent = std::function<void(TScreenDocker* sender, TScreenEdge& edgeDocked)>;

  // Throws EComponentError when `owner` is not a top-level window or
  // already has a TScreenDocker.
  explicit TScreenDocker(QWidget* owner);

  bool Active = true;
  TDockableTo DockableTo = kAllEdges;
  TDockArea DockArea = TDockArea::daWorkArea;
  int DockDistance = 10;
  DockedEvent OnDocked;
  // The monitors as the window system knows them; Qt's screens when unset
  // or when it names none.
  std::function<std::vector<MonitorArea>()> Monitors;
  std::string About() const;

  // The window's docker, or null.
  static TScreenDocker* Of(const QWidget* window);

  // The hook on the rectangle the window is being dragged to (frame
  // coordinates); adjusts it when Active. Returns whether it snapped.
  bool Moving(QRect& proposed);

  // The monitor whose edges attract a window at `rect`: the one it lies on,
  // else the one holding most of it, else the nearest (see MonitorFor).
  // With DockArea daScreen the work area is the whole monitor.
  std::optional<MonitorArea> MonitorUnder(const QRect& rect) const;

 private:
  QWidget* owner_;
};

}  // namespace kesto
