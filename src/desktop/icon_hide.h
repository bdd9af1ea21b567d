#pragma once
// TIconHide: keeps the program's window out of the taskbar (and the pager).
// The setting is process-wide; a new TIconHide turns it on.
//
// A tool window alone is not enough: a taskbar still lists it, so the
// window also carries SKIP_TASKBAR and SKIP_PAGER in its _NET_WM_STATE. The
// manager drops that state when the window is hidden, so it is written
// again before every show and confirmed once the window is on screen.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

#include "desktop/window_stacking.h"

namespace kesto {

class TIconHide : public QObject {
 public:
  explicit TIconHide(QWidget* window, std::shared_ptr<WindowStacking> stacking = MakeWindowStacking());

  static bool Hidden();
  // Nothing happens when `hidden` is the current value.
  void SetHidden(bool hidden);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Apply(bool hidden);
  void WatchNativeWindow();

  QPointer<QWidget> window_;
  std::shared_ptr<WindowStacking> stacking_;
  bool confirmPending_ = false;
};

}  // namespace kesto
