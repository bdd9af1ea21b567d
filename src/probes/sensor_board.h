#pragma once
// The sensors the gadget shows now: those of the loaded skin and the one the
// tray shows, each in a slot of its own. A sensor's reader is opened when it
// is first wanted; one the machine lacks is tried once and then costs
// nothing. Each refresh reads the sensors of the users that show something
// (the skin only while the window is visible), and nothing else.
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "probes/sensor_name.h"
#include "probes/sensor_source.h"

namespace kesto {

struct TSensorValue {
  // In the sensor's unit; NaN while not known (the machine lacks the sensor,
  // it could not be read, or a rate has only its baseline).
  double value = std::numeric_limits<double>::quiet_NaN();
  // What a gauge shows as full: the reader's, else the highest value seen,
  // never below 1.
  double fullScale = 1.0;
};

// Who shows a sensor; a slot is read while one of them does.
enum SensorUser : std::uint8_t {
  kSkinSensor = 1,
  kTraySensor = 2,
};

class TSensorBoard {
 public:
  explicit TSensorBoard(std::unique_ptr<SensorSource> source);
  ~TSensorBoard();
  TSensorBoard(const TSensorBoard&) = delete;
  TSensorBoard& operator=(const TSensorBoard&) = delete;

  // The slot of `name` for `user`; the same name always has the same slot.
  // Opens the sensor's reader when no user had it open.
  std::size_t Want(const SensorName& name, SensorUser user);
  // `user` shows none of its sensors any more; a sensor nobody shows closes
  // its reader (its slot stays, so that slots already handed out keep
  // their meaning).
  void Release(SensorUser user);

  // Reads, once, every open sensor of the users in `users`.
  void Read(std::uint8_t users, std::uint32_t tickMs);

  // Every slot's value, by slot.
  std::span<const TSensorValue> Values() const { return values_; }
  // Whether the machine has the sensor of `slot` (its reader opened).
  bool Present(std::size_t slot) const;
  // Whether the machine has the sensor: a reader is open for it, or one can
  // be opened now (and is closed again).
  bool Has(const SensorName& name);
  // Whether some user's sensors are open at all.
  bool Any(std::uint8_t users) const;

 private:
  struct Slot {
    SensorName name;
    std::uint8_t users = 0;
    std::unique_ptr<SensorReader> reader;
    double highest = 1.0;
  };

  std::unique_ptr<SensorSource> source_;
  std::vector<Slot> slots_;
  std::vector<TSensorValue> values_;
};

}  // namespace kesto
