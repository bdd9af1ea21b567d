#pragma once
// TWindowDrag: moves a window with the mouse. A left press on any watched
// widget stores where in the window the pointer took hold; each move
// proposes the window's rectangle under the pointer, lets the window's
// TScreenDocker adjust it, and moves the window there.
//
// The drag is done here rather than by the window manager because a
// manager-driven move reports nothing until it ends, so the rectangle could
// not be adjusted on the way.
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

namespace kesto {

class TWindowDrag : public QObject {
 public:
  explicit TWindowDrag(QWidget* window);

  // Lets left presses on `widget` (the window or one of its children) drag
  // the window. The widget still receives its own mouse events.
  void Watch(QWidget* widget);

  void Press(QPoint globalPos);
  // The same, for a press at `localPos` inside `widget` (the window or a
  // child): the hold is taken from where the pointer is inside the window,
  // which stays right even while the toolkit's idea of the window's
  // position lags behind the window manager's.
  void Press(const QWidget* widget, QPoint localPos, QPoint globalPos);
  // Returns the rectangle the window was moved to.
  QRect Move(QPoint globalPos);
  void Release();
  bool Dragging() const { return dragging_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> window_;
  QPoint offset_;
  bool dragging_ = false;
};

}  // namespace kesto
