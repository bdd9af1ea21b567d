/*
 * Moves a window under the mouse by keeping the pointer's offset from the window's frame. Press
 * records that offset; each Move places the frame so that the offset holds, passes the rectangle
 * to the window's TScreenDocker and moves the window; Release ends the drag. The event filter
 * drives these from left-button events on watched widgets.
 */
#include "desktop/window_drag.h"

#include <QMouseEvent>

#include "desktop/screen_docker.h"

namespace kesto {

TWindowDrag::TWindowDrag(QWidget* window) : QObject(window), window_(window) {}

void TWindowDrag::Watch(QWidget* widget) {
  if (widget) widget->installEventFilter(this);
}

void TWindowDrag::Press(QPoint globalPos) {
  if (!window_) return;
  dragging_ = true;
  // Example: a pointer at (500,300) and a frame top-left at (450,280) give an offset of (50,20).
  offset_ = globalPos - window_->frameGeometry().topLeft();
}

void TWindowDrag::Press(const QWidget* widget, QPoint localPos, QPoint globalPos) {
  if (!window_ || !widget) return Press(globalPos);
  dragging_ = true;
  const QPoint inWindow = widget == window_ ? localPos : widget->mapTo(window_, localPos);
  // Adds the frame's margin above and to the left of the client area. A press at (10,5) in a
  // window whose client area starts at (100,130) and whose frame starts at (100,100) gives an
  // offset of (10,35).
  offset_ = inWindow + (window_->geometry().topLeft() - window_->frameGeometry().topLeft());
  (void)globalPos;
}

QRect TWindowDrag::Move(QPoint globalPos) {
  if (!window_) return {};
  QRect proposed(globalPos - offset_, window_->frameGeometry().size());
  if (!dragging_) return window_->frameGeometry();
  if (TScreenDocker* docker = TScreenDocker::Of(window_)) docker->Moving(proposed);
  // For a top-level window, QWidget::move takes the position of the frame, which matches the
  // frame-based offset.
  if (proposed.topLeft() != window_->frameGeometry().topLeft()) window_->move(proposed.topLeft());
  return proposed;
}

void TWindowDrag::Release() { dragging_ = false; }

bool TWindowDrag::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton && watched->isWidgetType())
        Press(static_cast<QWidget*>(watched), mouse->position().toPoint(), mouse->globalPosition().toPoint());
      break;
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (dragging_ && (mouse->buttons() & Qt::LeftButton)) Move(mouse->globalPosition().toPoint());
      break;
    }
    case QEvent::MouseButtonRelease:
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) Release();
      break;
    default: break;
  }
  // Never consumes the event, so the widget still gets it.
  return false;
}

}  // namespace kesto
