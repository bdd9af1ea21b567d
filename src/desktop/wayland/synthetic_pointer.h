#pragma once
// SyntheticPointer: a pointer that the window system reports for a window
// Qt does not show itself (the layer surface), turned into the mouse events
// Qt's own window would deliver to the widgets in it: the widget under the
// pointer gets the press and, while a button is held, every move and the
// release (an ignored event goes on to its parents); entering and leaving
// widgets are reported; a second press soon and near enough is a double
// click; a right press asks for the context menu; resting on a widget asks
// it for its tooltip after the style's delay, as Qt does for the events of
// its own windows (not for events handed in like these). While a modal
// dialog is open the window takes no input, and a press while a pop-up menu
// is open only closes the menu, as a click outside it does on X11.
#include <QEvent>
#include <QPoint>
#include <QPointF>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdint>

namespace kesto::wayland {

class SyntheticPointer {
 public:
  explicit SyntheticPointer(QWidget* window);

  // Positions are in the window (`local`) and in the desktop (`global`).
  void Enter(QPointF local, QPointF global);
  void Move(QPointF local, QPointF global);
  void Leave();
  // `timeMs` is the window system's time stamp of the event.
  void Button(Qt::MouseButton button, bool pressed, std::uint32_t timeMs);

  Qt::MouseButtons Buttons() const { return buttons_; }

 private:
  QWidget* WidgetAt(QPointF local) const;
  // Reports entering and leaving when the widget under the pointer changed.
  void Hover(QWidget* under);
  void Send(QWidget* target, QEvent::Type type, Qt::MouseButton button);
  bool Blocked() const;
  void WakeToolTip(QWidget* target);
  void ShowToolTip();

  QPointer<QWidget> window_;
  QPointer<QWidget> under_;    // the widget the pointer is over
  QPointer<QWidget> grabber_;  // the widget that took the press, while buttons are held
  QPointF local_;
  QPointF global_;
  bool inside_ = false;
  Qt::MouseButtons buttons_;
  // The last press, for telling a double click.
  Qt::MouseButton lastButton_ = Qt::NoButton;
  std::uint32_t lastPressMs_ = 0;
  QPointF lastPressAt_;
  bool lastWasDouble_ = false;
  QTimer toolTipTimer_;
  QPointer<QWidget> toolTipWidget_;
};

}  // namespace kesto::wayland
