// Where a window goes when it is not wholly on a monitor: the monitor it
// belongs to, and its new place there, across one, two and three monitors.
#include <gtest/gtest.h>

#include <climits>

#include "desktop/monitor_fit.h"

namespace kesto {
namespace {

const QSize kWindow(256, 176);

// One monitor with a 30-pixel panel at the bottom.
const std::vector<MonitorArea> kOne = {{QRect(0, 0, 1600, 900), QRect(0, 0, 1600, 870)}};
// Two side by side, the right one lower and smaller, its panel at the top.
const std::vector<MonitorArea> kTwo = {{QRect(0, 0, 1280, 800), QRect(0, 0, 1280, 770)},
                                       {QRect(1280, 100, 1024, 768), QRect(1280, 130, 1024, 738)}};
// Three: one left of the origin, one in the middle, one beyond a 200-pixel gap.
const std::vector<MonitorArea> kThree = {{QRect(-1920, 0, 1920, 1080), QRect(-1920, 0, 1920, 1080)},
                                         {QRect(0, 0, 1280, 1024), QRect(40, 0, 1240, 1024)},
                                         {QRect(1480, 0, 800, 600), QRect(1480, 0, 800, 600)}};

struct FitCase {
  const char* name;
  const std::vector<MonitorArea>* monitors;
  QRect window;
  std::size_t monitor;  // the one it belongs to
  QPoint place;         // where its top-left goes
};

class MonitorFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(MonitorFit, KeepsTheWindowWhollyOnAMonitor) {
  const FitCase& c = GetParam();
  EXPECT_EQ(MonitorFor(*c.monitors, c.window), std::optional<std::size_t>(c.monitor));
  EXPECT_EQ(KeptOnAMonitor(*c.monitors, c.window), std::optional<QPoint>(c.place));
  // Wherever it went, it is wholly on a monitor now, and stays put the next time.
  const QRect moved(c.place, c.window.size());
  if (c.window.width() <= (*c.monitors)[c.monitor].geometry.width()) {
    EXPECT_TRUE(FullyOnAMonitor(*c.monitors, moved));
    EXPECT_EQ(KeptOnAMonitor(*c.monitors, moved), std::optional<QPoint>(c.place));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Places, MonitorFit,
    ::testing::Values(
        FitCase{"OneMonitorWhollyOnItStays", &kOne, {{200, 150}, kWindow}, 0, {200, 150}},
        FitCase{"OneMonitorUnderThePanelOnPurposeStays", &kOne, {{200, 900 - 176}, kWindow}, 0, {200, 724}},
        FitCase{"OneMonitorExactlyInTheCornerStays", &kOne, {{1600 - 256, 900 - 176}, kWindow}, 0, {1344, 724}},
        FitCase{"OneMonitorOnePixelOverTheRightEdge", &kOne, {{1345, 100}, kWindow}, 0, {1344, 100}},
        FitCase{"OneMonitorJustOutsideComesAboveThePanel", &kOne, {{1600, 900}, kWindow}, 0, {1344, 870 - 176}},
        // The saved place of a monitor that is gone: wholly back, not a sliver under the panel.
        FitCase{"OneMonitorPlaceOfAnUnpluggedOne", &kOne, {{1575, 853}, kWindow}, 0, {1344, 694}},
        FitCase{"OneMonitorNegativeCoordinates", &kOne, {{-300, -50}, kWindow}, 0, {0, 0}},
        FitCase{"OneMonitorAtTheExtremes", &kOne, {{INT_MIN, INT_MAX - 300}, kWindow}, 0, {0, 694}},
        FitCase{"TwoMonitorsOnTheSecondStays", &kTwo, {{1500, 300}, kWindow}, 1, {1500, 300}},
        FitCase{"TwoMonitorsAtTheSecondsCornerStays", &kTwo, {{1280, 100}, kWindow}, 1, {1280, 100}},
        // Over the border, on neither wholly: onto the one holding most of it.
        FitCase{"TwoMonitorsStraddlingMostlyOnTheFirst", &kTwo, {{1100, 300}, kWindow}, 0, {1024, 300}},
        FitCase{"TwoMonitorsStraddlingMostlyOnTheSecond", &kTwo, {{1200, 300}, kWindow}, 1, {1280, 300}},
        // Above the lower monitor, in the part of the desktop no monitor shows.
        FitCase{"TwoMonitorsInTheGapAboveTheSecond", &kTwo, {{1400, 20}, kWindow}, 1, {1400, 130}},
        FitCase{"TwoMonitorsFarRightAndDown", &kTwo, {{9000, 9000}, kWindow}, 1, {2048, 692}},
        FitCase{"TwoMonitorsFarLeft", &kTwo, {{-5000, 300}, kWindow}, 0, {0, 300}},
        FitCase{"ThreeMonitorsOnTheLeftOneStays", &kThree, {{-1000, 500}, kWindow}, 0, {-1000, 500}},
        FitCase{"ThreeMonitorsInTheGapNearerTheThird", &kThree, {{1400, 100}, kWindow}, 2, {1480, 100}},
        FitCase{"ThreeMonitorsInTheGapNearerTheMiddle", &kThree, QRect(1300, 100, 20, 20), 1, {1260, 100}},
        FitCase{"ThreeMonitorsBelowTheShortThird", &kThree, {{1600, 700}, kWindow}, 2, {1600, 424}},
        FitCase{"ThreeMonitorsOverTheLeftEdgeOfTheMiddleIntoItsWorkArea",
                &kThree,
                QRect(-100, 400, 300, 100),
                1,
                {40, 400}},
        FitCase{"ThreeMonitorsAboveTheLeftOne", &kThree, {{-1800, -500}, kWindow}, 0, {-1800, 0}},
        // Larger than every monitor: its top-left on the work area's.
        FitCase{"LargerThanTheMonitor", &kOne, QRect(100, 100, 2000, 1000), 0, {0, 0}},
        FitCase{"LargerThanTheThirdMonitor", &kThree, QRect(1500, 50, 900, 700), 2, {1480, 0}}),
    [](const auto& info) { return info.param.name; });

TEST(MonitorFit, NoMonitorsNoPlace) {
  EXPECT_FALSE(KeptOnAMonitor({}, QRect(0, 0, 10, 10)));
  EXPECT_FALSE(KeptOnAMonitor({{QRect(), QRect()}}, QRect(0, 0, 10, 10)));  // a monitor not yet described
  EXPECT_FALSE(FullyOnAMonitor({}, QRect(0, 0, 10, 10)));
}

TEST(MonitorFit, AWorkAreaThatIsUnknownIsTheWholeMonitor) {
  const std::vector<MonitorArea> monitors = {{QRect(0, 0, 800, 600), QRect()}};
  EXPECT_EQ(KeptOnAMonitor(monitors, QRect(700, 500, 200, 200)), std::optional<QPoint>(QPoint(600, 400)));
}

}  // namespace
}  // namespace kesto
