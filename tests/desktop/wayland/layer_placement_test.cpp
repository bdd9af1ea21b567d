// Where the layer surface goes for a window position kept in the settings:
// wholly on an output, exactly there; from anywhere else wholly onto the
// output holding most of it, or the nearest.
#include <gtest/gtest.h>

#include <climits>

#include "desktop/wayland/layer_placement.h"

namespace kesto::wayland {
namespace {

// Two monitors side by side, the right one lower and smaller.
const std::vector<QRect> kOutputs = {QRect(0, 0, 1280, 800), QRect(1280, 100, 1024, 768)};
const QSize kWindow(256, 176);

struct PlaceCase {
  const char* name;
  QPoint asked;
  std::size_t output;
  QPoint margins;
  QPoint position;
};

class Placement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(Placement, PlacesTheWindow) {
  const PlaceCase& c = GetParam();
  const std::optional<LayerPlace> place = PlaceWindow(kOutputs, c.asked, kWindow);
  ASSERT_TRUE(place);
  EXPECT_EQ(place->output, c.output);
  EXPECT_EQ(place->margins, c.margins);
  EXPECT_EQ(place->position, c.position);
}

INSTANTIATE_TEST_SUITE_P(Positions, Placement,
                         ::testing::Values(PlaceCase{"OnTheFirst", {200, 150}, 0, {200, 150}, {200, 150}},
                                           PlaceCase{"OnTheSecond", {1500, 300}, 1, {220, 200}, {1500, 300}},
                                           PlaceCase{"AtTheSecondsCorner", {1280, 100}, 1, {0, 0}, {1280, 100}},
                                           // Partly off its output: wholly onto the one holding most of it.
                                           PlaceCase{"HangingOverTheEdge", {1200, 700}, 1, {0, 592}, {1280, 692}},
                                           PlaceCase{"HangingOverTheBottom", {100, 700}, 0, {100, 624}, {100, 624}},
                                           // In the gap above the lower monitor: onto the nearer one, whole.
                                           PlaceCase{"InTheGap", {1400, 20}, 1, {120, 0}, {1400, 100}},
                                           PlaceCase{"FarLeft", {-5000, 300}, 0, {0, 300}, {0, 300}},
                                           PlaceCase{"FarRightAndDown", {9000, 9000}, 1, {768, 592}, {2048, 692}},
                                           PlaceCase{"AtTheExtremes", {INT_MIN, INT_MAX}, 0, {0, 624}, {0, 624}}),
                         [](const auto& info) { return info.param.name; });

TEST(Placement, AWindowLargerThanTheOutputKeepsItsTopLeftOnIt) {
  const std::optional<LayerPlace> place = PlaceWindow({QRect(0, 0, 200, 100)}, {500, 500}, QSize(300, 300));
  ASSERT_TRUE(place);
  EXPECT_EQ(place->position, QPoint(0, 0));
}

TEST(Placement, NoOutputsNoPlace) {
  EXPECT_FALSE(PlaceWindow({}, {0, 0}, kWindow));
  EXPECT_FALSE(PlaceWindow({QRect()}, {0, 0}, kWindow));  // an output not yet described
}

TEST(Placement, TheOutputUnderAPointOrTheNearest) {
  EXPECT_EQ(OutputAt(kOutputs, {1279, 799}), 0u);
  EXPECT_EQ(OutputAt(kOutputs, {1280, 799}), 1u);
  EXPECT_EQ(OutputAt(kOutputs, {2400, 0}), 1u);
  EXPECT_FALSE(OutputAt({}, {0, 0}));
}

}  // namespace
}  // namespace kesto::wayland
