#include "system/unused_page_release.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace kesto {

UnusedPageRelease::UnusedPageRelease(std::function<void()> release, std::chrono::milliseconds afterStart,
                                     std::chrono::milliseconds afterWindow)
    : release_(std::move(release)), afterStart_(afterStart), afterWindow_(afterWindow) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] { release_(); });
}

void UnusedPageRelease::Start() {
  QCoreApplication::instance()->installEventFilter(this);
  timer_.start(afterStart_);
}

bool UnusedPageRelease::eventFilter(QObject* watched, QEvent* event) {
  // Every event of the program passes here: the type is checked first.
  if (event->type() == QEvent::Hide && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
    // A window closing right after another one puts the release off again.
    if (!timer_.isActive() || timer_.remainingTimeAsDuration() < afterWindow_) timer_.start(afterWindow_);
  }
  return false;
}

}  // namespace kesto
