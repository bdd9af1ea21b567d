#include "desktop/icon_hide.h"

#include <QEvent>
#include <QWindow>

namespace kesto {

namespace {
bool gHidden = false;  // one value for the whole process
}

TIconHide::TIconHide(QWidget* window, std::shared_ptr<WindowStacking> stacking)
    : QObject(window), window_(window), stacking_(std::move(stacking)) {
  if (window_) window_->installEventFilter(this);
  SetHidden(true);
}

bool TIconHide::Hidden() { return gHidden; }

void TIconHide::SetHidden(bool hidden) {
  if (hidden == gHidden) return;
  gHidden = hidden;
  Apply(hidden);
}

void TIconHide::Apply(bool hidden) {
  if (!window_) return;
  if (window_->isVisible()) {
    // Changing the window type now would re-create the window (it would
    // flash and get a new id); the manager's state is enough to leave the
    // taskbar.
    stacking_->RequestSkipTaskbar(*window_, hidden);
    return;
  }
  const Qt::WindowFlags flags = window_->windowFlags();
  const Qt::WindowFlags type = hidden ? Qt::Tool : Qt::Window;
  if ((flags & Qt::WindowType_Mask) != type) {
    // Changing the type re-creates the window, which forgets where it was
    // placed.
    const QPoint at = window_->pos();
    const bool placed = window_->testAttribute(Qt::WA_Moved);
    window_->setWindowFlags((flags & ~Qt::WindowType_Mask) | type);
    if (placed) window_->move(at);
  }
  stacking_->MarkSkipTaskbar(*window_, hidden);
  WatchNativeWindow();
}

void TIconHide::WatchNativeWindow() {
  if (QWindow* native = window_ ? window_->windowHandle() : nullptr) {
    native->removeEventFilter(this);
    native->installEventFilter(this);
  }
}

bool TIconHide::eventFilter(QObject* watched, QEvent* event) {
  if (!window_ || !gHidden) return false;
  if (watched == window_ && event->type() == QEvent::Show) {
    // Sent just before the window is mapped.
    stacking_->MarkSkipTaskbar(*window_, true);
    WatchNativeWindow();
    confirmPending_ = true;
  } else if (watched == window_->windowHandle() && event->type() == QEvent::Expose && confirmPending_ &&
             window_->windowHandle()->isExposed()) {
    // Mapped and managed now: make sure the manager did not drop the state
    // it may have cleared while withdrawing the window last time.
    confirmPending_ = false;
    stacking_->RequestSkipTaskbar(*window_, true);
  }
  return false;
}

}  // namespace kesto
