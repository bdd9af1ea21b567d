#pragma once
// A wall clock that stands still until the test moves it.
#include "net/wall_clock.h"

namespace kesto::test {

class FakeWallClock final : public WallClock {
 public:
  TimeFields utc{2024, 5, 1, 12, 0, 0, 0};
  double local = 45413.5;  // 2024-05-01 12:00 local
  TimeFields UtcNow() override { return utc; }
  double LocalNow() override { return local; }
};

}  // namespace kesto::test
