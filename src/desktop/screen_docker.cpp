#include "desktop/screen_docker.h"

#include <QScreen>

#include "desktop/component_error.h"

namespace kesto {

TScreenDocker::TScreenDocker(QWidget* owner) : owner_(owner) {
  if (!owner || !owner->isWindow()) throw EComponentError("TScreenDocker can only be placed on a TForm.");
  if (Of(owner)) throw EComponentError("Only one instance of TScreenDocker is allowed per form.");
  setParent(owner);
}

TScreenDocker* TScreenDocker::Of(const QWidget* window) {
  return window ? window->findChild<TScreenDocker*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

std::string TScreenDocker::About() const { return "TScreenDocker 1.0 - snaps a window to the screen edges"; }

QRect TScreenDocker::Area() const { return Area(DockArea == TDockArea::daWorkArea); }

QRect TScreenDocker::Area(bool workArea) const {
  if (ScreenArea)
    if (const std::optional<QRect> area = ScreenArea(workArea)) return *area;
  QScreen* screen = owner_->screen();
  if (!screen) return {};
  return workArea ? screen->availableGeometry() : screen->geometry();
}

bool TScreenDocker::Moving(QRect& proposed) {
  if (!Active) return false;
  const QRect area = Area();
  DockRect r{proposed.left(), proposed.top(), proposed.left() + proposed.width(), proposed.top() + proposed.height()};
  const DockRect a{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
  const QSize form = owner_->frameGeometry().size();
  const QPoint screen = Area(false).topLeft();
  const DockRules rules{DockableTo, DockDistance, screen.x(), screen.y()};
  const bool docked = ApplyDockRules(r, form.width(), form.height(), a, rules, [this](TScreenEdge edge) {
    // The handler gets its own copy: what it does to the edge changes nothing.
    if (OnDocked) OnDocked(this, edge);
  });
  proposed = QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
  return docked;
}

}  // namespace kesto
