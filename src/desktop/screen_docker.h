#pragma once
// TScreenDocker: makes its window snap to the screen edges while the user
// drags it. It is a child of the window it serves (at most one per window);
// the window's drag (TWindowDrag) hands it every proposed rectangle.
#include <QObject>
#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

#include "desktop/dock_rules.h"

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
  // The window system's own idea of the screen the window is on (with
  // whether the work area is meant); Qt's screen is used when unset or
  // when it knows none.
  std::function<std::optional<QRect>(bool workArea)> ScreenArea;
  std::string About() const;

  // The window's docker, or null.
  static TScreenDocker* Of(const QWidget* window);

  // The hook on the rectangle the window is being dragged to (frame
  // coordinates); adjusts it when Active. Returns whether it snapped.
  bool Moving(QRect& proposed);

  // The rectangle whose right and bottom edges attract the window.
  QRect Area() const;

 private:
  // The monitor's whole area, or its work area.
  QRect Area(bool workArea) const;

 public:
 private:
  QWidget* owner_;
};

}  // namespace kesto
