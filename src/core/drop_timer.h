#pragma once
// The window's timers are let go of one way: stopped at once and deleted
// once control is back in the event loop. A timer may be dropped from inside
// its own timeout (the optimiser runs there and lets pending events run, so
// the settings dialog may drop the periodic timer), and deleting it there
// would pull the object from under its own signal. The timers are the
// window's children, so they go with the window at the latest.
#include <QTimer>

namespace kesto {

inline void DropTimer(QTimer*& timer) {
  if (timer == nullptr) return;
  timer->stop();
  timer->deleteLater();
  timer = nullptr;
}

}  // namespace kesto
