#include "desktop/top_most_window.h"

#include <QEvent>
#include <QWindow>

#include "desktop/component_error.h"

namespace kesto {

TTopMostWindow::TTopMostWindow(QWidget* owner, std::shared_ptr<WindowStacking> stacking)
    : owner_(owner), stacking_(std::move(stacking)) {
  if (!owner || !owner->isWindow()) throw EComponentError("Invalid class typecast");
  owner->winId();
  setParent(owner);
  owner->installEventFilter(this);
}

void TTopMostWindow::SetAlwaysOnTop(bool on) {
  if (on == alwaysOnTop_) return;
  if (OnBeforeChange) OnBeforeChange(this);
  alwaysOnTop_ = on;
  UpdateZOrder();
  if (OnAfterChange) OnAfterChange(this);
}

void TTopMostWindow::UpdateZOrder() {
  if (owner_->windowHandle()) stacking_->SetAlwaysOnTop(*owner_, alwaysOnTop_);
}

// The widget keeps its own copy of the window flags and hands it to the
// native window when it is re-created; the choice made here is put back
// whenever the window is shown.
bool TTopMostWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == owner_ && event->type() == QEvent::Show) {
    QWindow* window = owner_->windowHandle();
    if (window && window->flags().testFlag(Qt::WindowStaysOnTopHint) != alwaysOnTop_) UpdateZOrder();
  }
  return false;
}

}  // namespace kesto
