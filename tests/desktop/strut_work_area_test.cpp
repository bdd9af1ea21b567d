// Each monitor's work area from the panels' strips, on a 2560x1024 screen
// of two monitors: 1280x1024 on the left, 1280x800 on the right.
#include <gtest/gtest.h>

#include "desktop/strut_work_area.h"

namespace kesto {
namespace {

const QSize kScreen(2560, 1024);
const QRect kLeft(0, 0, 1280, 1024);
const QRect kRight(1280, 0, 1280, 800);

StrutPartial Bottom(std::uint32_t height, std::uint32_t from, std::uint32_t to) {
  return {0, 0, 0, height, 0, 0, 0, 0, 0, 0, from, to};
}

TEST(StrutWorkArea, EachMonitorLosesOnlyTheStripsOverIt) {
  // A 30-pixel panel at the bottom of each, as tint2 makes one per monitor:
  // the right one's strip reaches up from the screen's bottom edge past the
  // part of the screen no monitor shows.
  const std::vector<StrutPartial> panels = {Bottom(30, 0, 1279), Bottom(1024 - 770, 1280, 2559)};
  struct Case {
    const char* name;
    QRect monitor;
    std::vector<StrutPartial> struts;
    QRect expected;
  };
  const Case cases[] = {
      {"no panels", kLeft, {}, kLeft},
      {"left monitor: its own bottom panel", kLeft, panels, QRect(0, 0, 1280, 994)},
      {"right monitor: its own, the shorter one's", kRight, panels, QRect(1280, 0, 1280, 770)},
      {"a left panel of the right monitor",
       kRight,
       {{1280 + 48, 0, 0, 0, 0, 799, 0, 0, 0, 0, 0, 0}},
       QRect(1328, 0, 1232, 800)},
      {"a left panel of the left monitor leaves the right one",
       kRight,
       {{48, 0, 0, 0, 0, 1023, 0, 0, 0, 0, 0, 0}},
       kRight},
      {"a top panel over both", kRight, {{0, 0, 24, 0, 0, 0, 0, 0, 0, 2559, 0, 0}}, QRect(1280, 24, 1280, 776)},
      {"a right panel at the screen's edge",
       kRight,
       {{0, 40, 0, 0, 0, 0, 0, 799, 0, 0, 0, 0}},
       QRect(1280, 0, 1240, 800)},
      {"an old-style strip along the whole edge",
       kLeft,
       {{0, 0, 0, 30, 0, UINT32_MAX, 0, UINT32_MAX, 0, UINT32_MAX, 0, UINT32_MAX}},
       QRect(0, 0, 1280, 994)},
      {"a strip over the whole monitor leaves it whole", kRight, {Bottom(1024, 1280, 2559)}, kRight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WorkAreaFromStruts(c.monitor, kScreen, c.struts), c.expected);
  }
}

}  // namespace
}  // namespace kesto
