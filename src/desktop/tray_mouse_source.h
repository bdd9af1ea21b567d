#pragma once
// TrayMouseSource: turns what the notification area reports about our icon
// into mouse notifications (button down, up, double click, move).
//
// QSystemTrayIcon reports a press (Trigger, Context, MiddleClick) or a
// second press (DoubleClick) but never the release, while the click rules
// count a click at the release. So when a report arrives while that button
// is still held, the release is awaited through an application-wide event
// filter (the icon's window has the pointer grab, and a menu opened on the
// press may take the release, so any receiver counts). A report that comes
// with the button already up (a tray host that reports whole clicks) gives
// the release at once.
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>

#include <functional>

namespace kesto {

enum class TrayNotification {
  MouseMove,
  LeftDown,
  LeftUp,
  LeftDoubleClick,
  RightDown,
  RightUp,
  MiddleDown,
  MiddleUp,
};

class TrayMouseSource : public QObject {
 public:
  TrayMouseSource(QSystemTrayIcon* icon, std::function<void(TrayNotification)> sink);
  ~TrayMouseSource() override;

  // What the icon reported; connected to QSystemTrayIcon::activated.
  void Activated(QSystemTrayIcon::ActivationReason reason);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Pressed(Qt::MouseButton button, TrayNotification down, TrayNotification up);
  void AdoptIconWidget();

  std::function<void(TrayNotification)> sink_;
  QPointer<QWidget> lastPressed_;  // receiver of the latest press
  QPointer<QWidget> iconWidget_;   // the icon's own window, once known
  Qt::MouseButtons awaiting_;      // buttons whose release is still to come
};

}  // namespace kesto
