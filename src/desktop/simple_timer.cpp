/*
 * Keeps a QTimer in step with the interval and enabled state. Each setter stores its value, then
 * Apply starts the timer only when it is enabled with a non-zero interval.
 */
#include "desktop/simple_timer.h"

#include <algorithm>
#include <climits>

namespace kesto {

TSimpleTimer::TSimpleTimer() {
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    if (OnTimer) OnTimer(this);
  });
}

void TSimpleTimer::SetInterval(unsigned milliseconds) {
  // An equal value does not restart a running timer.
  if (milliseconds == interval_) return;
  interval_ = milliseconds;
  Apply();
}

void TSimpleTimer::Enable() {
  // With interval 0, enabled_ stays false.
  if (interval_ == 0) return;
  enabled_ = true;
  Apply();
}

void TSimpleTimer::Disable() {
  enabled_ = false;
  Apply();
}

void TSimpleTimer::Apply() {
  if (enabled_ && interval_ != 0)
    // start() restarts a running timer; QTimer counts in int.
    timer_.start(static_cast<int>(std::min<unsigned>(interval_, INT_MAX)));
  else
    timer_.stop();
}

}  // namespace kesto
