// The board of shown sensors: a sensor is opened once, read only while a
// user that shows it is read, and one the machine lacks costs nothing after
// the first try.
#include "probes/sensor_board.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/fake_sensors.h"

namespace kesto {
namespace {

// Every text passed here is one ParseSensorName accepts, so the optional is dereferenced
// unchecked; "TEMP" reads as the same name as "temp".
SensorName Named(const char* text) { return *ParseSensorName(text); }

// The test and the FakeSensors owned by the board share one FakeSensorState, so a test can set
// values and full scales and count opens and reads after the board has taken the fake.
struct Board : ::testing::Test {
  // Declared before board because members are built in declaration order and the board's fake
  // needs this state when it is made.
  std::shared_ptr<test::FakeSensorState> state = std::make_shared<test::FakeSensorState>();
  TSensorBoard board{std::make_unique<test::FakeSensors>(state)};
};

// Want opens the reader at once; the fake holds no "battery" value, so the open fails, and five
// reads after it cost neither another open nor a read while the slot stays NaN.
TEST_F(Board, AMissingSensorIsTriedOnceAndNeverRead) {
  const std::size_t slot = board.Want(Named("battery"), kSkinSensor);
  EXPECT_FALSE(board.Present(slot));
  for (std::uint32_t tick = 0; tick < 5; ++tick) board.Read(kSkinSensor, tick);
  EXPECT_EQ(state->opens["battery"], 1);
  EXPECT_EQ(state->reads["battery"], 0);
  EXPECT_TRUE(std::isnan(board.Values()[slot].value)) << "the skin's empty value";
  EXPECT_FALSE(board.Any(kSkinSensor));
}

TEST_F(Board, TheSameNameIsOneSlotAndOneReaderForBothUsers) {
  state->values["temp"] = 48.0;
  const std::size_t skin = board.Want(Named("temp"), kSkinSensor);
  const std::size_t other = board.Want(Named("load1"), kSkinSensor);
  // The upper-case spelling parses to the same name, so it lands on the skin's slot instead of a
  // third one.
  const std::size_t tray = board.Want(Named("TEMP"), kTraySensor);
  EXPECT_EQ(skin, tray);
  EXPECT_NE(skin, other);
  EXPECT_EQ(state->opens["temp"], 1);
  // The users are bit flags; asking for both still reads a slot they share only once.
  board.Read(kSkinSensor | kTraySensor, 0);
  EXPECT_EQ(state->reads["temp"], 1) << "read once for both";
  EXPECT_EQ(board.Values()[skin].value, 48.0);
}

// Only slots wanted by a user in the mask are read; the skin's slot keeps NaN because nothing has
// read it yet.
TEST_F(Board, OnlyTheUsersAskedForAreRead) {
  state->values["temp"] = 48.0;
  state->values["procs"] = 212.0;
  const std::size_t skin = board.Want(Named("temp"), kSkinSensor);
  const std::size_t tray = board.Want(Named("procs"), kTraySensor);
  board.Read(kTraySensor, 0);  // the window is hidden
  EXPECT_EQ(state->reads["temp"], 0);
  EXPECT_EQ(state->reads["procs"], 1);
  EXPECT_TRUE(std::isnan(board.Values()[skin].value));
  EXPECT_EQ(board.Values()[tray].value, 212.0);
}

TEST_F(Board, ReleasingAUserClosesWhatNobodyElseShowsAndKeepsTheSlots) {
  state->values["temp"] = 48.0;
  state->values["load1"] = 0.5;
  const std::size_t temp = board.Want(Named("temp"), kSkinSensor);
  board.Want(Named("temp"), kTraySensor);
  const std::size_t load = board.Want(Named("load1"), kSkinSensor);
  // open counts readers held right now: temp is shared by both users, so three wants give two
  // readers.
  EXPECT_EQ(state->open, 2);

  board.Release(kSkinSensor);  // a new skin comes
  EXPECT_EQ(state->open, 1) << "the tray still shows the temperature";
  board.Read(kSkinSensor | kTraySensor, 0);
  // load1 was wanted by the skin alone, so its reader closed and it is no longer read, while temp
  // still gives 48.
  EXPECT_EQ(state->reads["load1"], 0);
  EXPECT_TRUE(std::isnan(board.Values()[load].value));
  EXPECT_EQ(board.Values()[temp].value, 48.0);

  // Wanting a released name again returns its old index rather than a new slot.
  EXPECT_EQ(board.Want(Named("load1"), kSkinSensor), load) << "a slot keeps its name";
  EXPECT_EQ(state->opens["load1"], 2) << "opened afresh: the new skin may find what the old one missed";
}

TEST_F(Board, AFailedOrNonFiniteReadingIsUnknownForThatRefreshOnly) {
  state->values["freq"] = 2400.0;
  const std::size_t slot = board.Want(Named("freq"), kSkinSensor);
  board.Read(kSkinSensor, 0);
  EXPECT_EQ(board.Values()[slot].value, 2400.0);
  // The three bad cases are no reading, NaN and infinity; each turns the slot to NaN for that
  // read.
  for (const std::optional<double> bad :
       {std::optional<double>(), std::optional(std::nan("")), std::optional(std::numeric_limits<double>::infinity())}) {
    state->values["freq"] = bad;
    board.Read(kSkinSensor, 1);
    EXPECT_TRUE(std::isnan(board.Values()[slot].value));
  }
  // A good reading right after brings the value back, so nothing of the failure is carried over.
  state->values["freq"] = 1800.0;
  board.Read(kSkinSensor, 2);
  EXPECT_EQ(board.Values()[slot].value, 1800.0);
}

TEST_F(Board, TheFullScaleIsTheReadersElseTheHighestSeenAndNeverBelowOne) {
  state->values["disk_read"] = 0.25;
  state->values["battery"] = 40.0;
  state->fullScales["battery"] = 100.0;
  const std::size_t rate = board.Want(Named("disk_read"), kSkinSensor);
  const std::size_t battery = board.Want(Named("battery"), kSkinSensor);
  struct Step {
    double rate;
    double fullScale;
  } const steps[] = {{0.25, 1.0}, {300.0, 300.0}, {120.0, 300.0}, {0.0, 300.0}, {450.5, 450.5}};
  for (const Step& step : steps) {
    state->values["disk_read"] = step.rate;
    board.Read(kSkinSensor, 0);
    EXPECT_EQ(board.Values()[rate].fullScale, step.fullScale) << step.rate;
    EXPECT_EQ(board.Values()[battery].fullScale, 100.0);
  }
}

// Has checks the machine without holding a reader (open stays 0); the count of 2 comes from the
// first Has and the Want, the second Has adding no open.
TEST_F(Board, HasAsksTheMachineWithoutKeepingAReader) {
  state->values["battery"] = 80.0;
  EXPECT_TRUE(board.Has(Named("battery")));
  EXPECT_FALSE(board.Has(Named("temp")));
  EXPECT_EQ(state->open, 0);
  board.Want(Named("battery"), kTraySensor);
  EXPECT_TRUE(board.Has(Named("battery")));
  EXPECT_EQ(state->opens["battery"], 2) << "an open reader answers for itself";
}

}  // namespace
}  // namespace kesto
