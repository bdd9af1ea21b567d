/*
 * Keeps a window on a monitor. The constructor follows screens being added and removed and each
 * screen's geometry and work area. Every signal goes to KeepSoon, which queues one zero-delay
 * Keep; queued_ folds a burst of signals into one. Keep builds the window's frame rectangle and
 * moves the window to the place KeptOnAMonitor gives.
 */
#include "desktop/screen_keeper.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "desktop/desktop_log.h"
#include "desktop/qt_monitors.h"

namespace kesto {

TScreenKeeper::TScreenKeeper(QWidget* window) : QObject(window), window_(window) {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  // Without a GUI application nothing is connected, but Keep can still be called directly.
  if (!app) return;
  connect(app, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
    Watch(screen);
    KeepSoon();
  });
  connect(app, &QGuiApplication::screenRemoved, this, [this] { KeepSoon(); });
  for (QScreen* screen : QGuiApplication::screens()) Watch(screen);
}

void TScreenKeeper::Watch(QScreen* screen) {
  connect(screen, &QScreen::geometryChanged, this, [this] { KeepSoon(); });
  connect(screen, &QScreen::availableGeometryChanged, this, [this] { KeepSoon(); });
}

void TScreenKeeper::KeepSoon() {
  if (queued_) return;
  queued_ = true;
  // The keeper is the context object, so a queued Keep is dropped if it is destroyed first.
  QTimer::singleShot(0, this, [this] {
    queued_ = false;
    Keep();
  });
}

bool TScreenKeeper::Keep() {
  const std::vector<MonitorArea> monitors = Monitors ? Monitors() : QtMonitors();
  const QRect rect = WindowRect(window_->pos(), window_->frameGeometry().size());
  const std::optional<QPoint> place = KeptOnAMonitor(monitors, rect);
  // No monitor, or a place equal to the current one, leaves the window alone.
  if (!place || *place == rect.topLeft()) return false;
  qCInfo(lcDesktop) << "window: moved from" << rect.x() << rect.y() << "onto a monitor at" << place->x() << place->y();
  window_->move(*place);
  return true;
}

}  // namespace kesto
