#include "desktop/wayland/synthetic_pointer.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleHints>
#include <QToolTip>

#include <vector>

namespace kesto::wayland {
namespace {

// The widget and its parents up to the window, innermost first.
std::vector<QPointer<QWidget>> Chain(QWidget* widget) {
  std::vector<QPointer<QWidget>> chain;
  for (QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) chain.emplace_back(w);
  return chain;
}

bool Contains(const std::vector<QPointer<QWidget>>& chain, const QWidget* widget) {
  for (const auto& w : chain)
    if (w == widget) return true;
  return false;
}

}  // namespace

SyntheticPointer::SyntheticPointer(QWidget* window) : window_(window) {
  toolTipTimer_.setSingleShot(true);
  QObject::connect(&toolTipTimer_, &QTimer::timeout, [this] { ShowToolTip(); });
}

QWidget* SyntheticPointer::WidgetAt(QPointF local) const {
  if (!window_) return nullptr;
  QWidget* child = window_->childAt(local.toPoint());
  return child ? child : window_.data();
}

bool SyntheticPointer::Blocked() const {
  QWidget* modal = QApplication::activeModalWidget();
  return modal && modal != window_;
}

void SyntheticPointer::Enter(QPointF local, QPointF global) {
  inside_ = true;
  Move(local, global);
}

void SyntheticPointer::Move(QPointF local, QPointF global) {
  local_ = local;
  global_ = global;
  if (!window_ || Blocked()) return;
  if (!grabber_) Hover(WidgetAt(local));
  QWidget* target = grabber_ ? grabber_.data() : WidgetAt(local);
  if (buttons_ == Qt::NoButton) WakeToolTip(target);
  Send(target, QEvent::MouseMove, Qt::NoButton);
}

void SyntheticPointer::WakeToolTip(QWidget* target) {
  // A tooltip on show follows the pointer at once to the next widget.
  toolTipWidget_ = target;
  const int delay =
      QToolTip::isVisible() ? 20 : target->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, target);
  toolTipTimer_.start(delay);
}

void SyntheticPointer::ShowToolTip() {
  if (!toolTipWidget_ || !window_ || !inside_ || buttons_ != Qt::NoButton || Blocked()) return;
  if (QApplication::activePopupWidget()) return;  // no tooltip over an open menu
  // The event goes up to the parents until one has a tooltip.
  QHelpEvent help(QEvent::ToolTip, toolTipWidget_->mapFrom(window_, local_.toPoint()), global_.toPoint());
  QApplication::sendEvent(toolTipWidget_, &help);
}

void SyntheticPointer::Leave() {
  inside_ = false;
  toolTipTimer_.stop();
  // A held button keeps its widget until the release, which the window
  // system reports when the pointer comes back (or never, if the window
  // lost the pointer for good): the buttons are given up here.
  buttons_ = Qt::NoButton;
  grabber_ = nullptr;
  Hover(nullptr);
}

void SyntheticPointer::Hover(QWidget* under) {
  if (under == under_) return;
  const std::vector<QPointer<QWidget>> left = Chain(under_);
  const std::vector<QPointer<QWidget>> entered = Chain(under);
  // Left from the innermost outwards, entered from the outermost inwards,
  // each only where the widget is not in the other chain (as Qt does).
  for (const auto& w : left) {
    if (!w || Contains(entered, w)) continue;
    w->setAttribute(Qt::WA_UnderMouse, false);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w, &leave);
  }
  const std::vector<QPointer<QWidget>> inwards(entered.rbegin(), entered.rend());
  for (const QPointer<QWidget>& w : inwards) {
    if (!w || Contains(left, w)) continue;
    w->setAttribute(Qt::WA_UnderMouse, true);
    const QPointF at = w->mapFrom(window_, local_);
    QEnterEvent enter(at, local_, global_);
    QApplication::sendEvent(w, &enter);
  }
  under_ = under;
}

void SyntheticPointer::Button(Qt::MouseButton button, bool pressed, std::uint32_t timeMs) {
  if (!window_ || button == Qt::NoButton || !inside_) return;
  if (pressed) {
    if (Blocked()) return;
    if (QWidget* popup = QApplication::activePopupWidget()) {
      // The click outside the menu closes it and goes no further.
      popup->close();
      return;
    }
    if (buttons_ & button) return;  // a press the window already has
    toolTipTimer_.stop();
    QWidget* target = grabber_ ? grabber_.data() : WidgetAt(local_);
    if (!grabber_) grabber_ = target;
    buttons_ |= button;
    const QStyleHints* hints = QGuiApplication::styleHints();
    const QPointF moved = local_ - lastPressAt_;
    const bool near =
        qAbs(moved.x()) <= hints->mouseDoubleClickDistance() && qAbs(moved.y()) <= hints->mouseDoubleClickDistance();
    const bool isDouble = !lastWasDouble_ && button == lastButton_ && near &&
                          timeMs - lastPressMs_ < static_cast<std::uint32_t>(hints->mouseDoubleClickInterval());
    lastButton_ = button;
    lastPressMs_ = timeMs;
    lastPressAt_ = local_;
    lastWasDouble_ = isDouble;
    QPointer<QWidget> guard(target);
    Send(target, QEvent::MouseButtonPress, button);
    if (isDouble && guard) Send(guard, QEvent::MouseButtonDblClick, button);
    if (button == Qt::RightButton && guard && !Blocked()) {
      QContextMenuEvent menu(QContextMenuEvent::Mouse, guard->mapFrom(window_, local_.toPoint()), global_.toPoint());
      QApplication::sendEvent(guard, &menu);
    }
    return;
  }
  if (!(buttons_ & button)) return;  // its press was not ours
  buttons_ &= ~button;
  QWidget* target = grabber_ ? grabber_.data() : WidgetAt(local_);
  if (buttons_ == Qt::NoButton) grabber_ = nullptr;
  Send(target, QEvent::MouseButtonRelease, button);
  // The widget under the pointer may have changed while the button was held.
  if (!grabber_ && window_ && !Blocked()) Hover(WidgetAt(local_));
}

void SyntheticPointer::Send(QWidget* target, QEvent::Type type, Qt::MouseButton button) {
  if (!target || !window_) return;
  const QPointF at = target == window_
                         ? local_
                         : QPointF(target->mapFrom(window_, local_.toPoint())) + (local_ - QPointF(local_.toPoint()));
  QMouseEvent event(type, at, local_, global_, button, buttons_, QGuiApplication::keyboardModifiers());
  QApplication::sendEvent(target, &event);
}

}  // namespace kesto::wayland
