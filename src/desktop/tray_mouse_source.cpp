/*
 * Turns what QSystemTrayIcon reports into tray mouse notifications for one sink. Activated picks
 * the button and its down/up pair, Pressed sends the down and either the up at once or marks the
 * button in awaiting_, and the application-wide event filter later sends each awaited up. The same
 * filter records which widget got the latest press, so that a left report can switch on that
 * widget's mouse tracking and pass its moves on.
 */
#include "desktop/tray_mouse_source.h"

#include <QApplication>
#include <QMouseEvent>

namespace kesto {

TrayMouseSource::TrayMouseSource(QSystemTrayIcon* icon, std::function<void(TrayNotification)> sink)
    : sink_(std::move(sink)) {
  QObject::connect(icon, &QSystemTrayIcon::activated, this, &TrayMouseSource::Activated);
  qApp->installEventFilter(this);
}

TrayMouseSource::~TrayMouseSource() {
  // qApp is null once the application object is gone, and there is then no filter left to remove.
  if (qApp) qApp->removeEventFilter(this);
}

void TrayMouseSource::Activated(QSystemTrayIcon::ActivationReason reason) {
  switch (reason) {
    case QSystemTrayIcon::Trigger:
      // Only left-button reports adopt the icon's widget, so move events start after the first
      // left press.
      AdoptIconWidget();
      Pressed(Qt::LeftButton, TrayNotification::LeftDown, TrayNotification::LeftUp);
      break;
    case QSystemTrayIcon::DoubleClick:
      AdoptIconWidget();
      Pressed(Qt::LeftButton, TrayNotification::LeftDoubleClick, TrayNotification::LeftUp);
      break;
    case QSystemTrayIcon::Context:
      Pressed(Qt::RightButton, TrayNotification::RightDown, TrayNotification::RightUp);
      break;
    case QSystemTrayIcon::MiddleClick:
      Pressed(Qt::MiddleButton, TrayNotification::MiddleDown, TrayNotification::MiddleUp);
      break;
    case QSystemTrayIcon::Unknown: break;
  }
}

void TrayMouseSource::Pressed(Qt::MouseButton button, TrayNotification down, TrayNotification up) {
  // If the button is still held, only the down goes out now, and the filter sends the up at the
  // release; if it is already up, both go out at once.
  const bool held = QGuiApplication::mouseButtons().testFlag(button);
  if (held) awaiting_ |= button;
  sink_(down);
  if (!held) sink_(up);
}

// The icon's window is the widget that received the press being reported;
// watching its pointer motion feeds the hover events.
void TrayMouseSource::AdoptIconWidget() {
  // A null lastPressed_ (no press seen yet, or its widget deleted) keeps the widget already
  // adopted.
  if (!lastPressed_ || lastPressed_ == iconWidget_) return;
  iconWidget_ = lastPressed_;
  iconWidget_->setMouseTracking(true);
}

bool TrayMouseSource::eventFilter(QObject* watched, QEvent* event) {
  // Each mouse event passes both the native window and its widget; only the
  // widget's copy is counted.
  if (!watched->isWidgetType()) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: lastPressed_ = static_cast<QWidget*>(watched); break;
    case QEvent::MouseButtonRelease: {
      const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
      // Releases of buttons that are not awaited, such as ordinary clicks in other windows, send
      // nothing; clearing the bit stops a second release from sending a second up.
      if (!awaiting_.testFlag(button)) break;
      awaiting_ &= ~Qt::MouseButtons(button);
      // Pressed only ever awaits left, right and middle, so every button that is not left or right
      // here is the middle one.
      sink_(button == Qt::LeftButton    ? TrayNotification::LeftUp
            : button == Qt::RightButton ? TrayNotification::RightUp
                                        : TrayNotification::MiddleUp);
      break;
    }
    case QEvent::MouseMove:
      if (watched == iconWidget_) sink_(TrayNotification::MouseMove);
      break;
    default: break;
  }
  // Events are only watched, never consumed, so every receiver still gets them.
  return false;
}

}  // namespace kesto
