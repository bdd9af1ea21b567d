#pragma once
// TSimpleTimer: a light message-loop timer. An interval of 0 suspends a
// running timer until a non-zero interval is set again; enabling it while
// the interval is 0 does nothing.
#include <QTimer>

#include <functional>

namespace kesto {

class TSimpleTimer {
 public:
  TSimpleTimer();
  TSimpleTimer(const TSimpleTimer&) = delete;
  TSimpleTimer& operator=(const TSimpleTimer&) = delete;

  unsigned Interval() const { return interval_; }
  // A change while running restarts the timer with the new interval.
  void SetInterval(unsigned milliseconds);
  bool Enabled() const { return enabled_; }
  void Enable();
  void Disable();
  // True while ticks are actually coming (enabled and a non-zero interval).
  bool Running() const { return timer_.isActive(); }

  std::function<void(TSimpleTimer* sender)> OnTimer;

 private:
  void Apply();

  QTimer timer_;
  unsigned interval_ = 1000;
  bool enabled_ = false;
};

}  // namespace kesto
