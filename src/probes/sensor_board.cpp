/*
 * Keeps one slot per sensor name, each with a bitmask of the users showing it, the reader opened
 * for it and the highest value it has read; values_ runs beside slots_ index for index. Want and
 * Release open and close readers as users come and go, and Read refreshes the values in place.
 */
#include "probes/sensor_board.h"

#include <algorithm>
#include <cmath>

namespace kesto {

TSensorBoard::TSensorBoard(std::unique_ptr<SensorSource> source) : source_(std::move(source)) {}

TSensorBoard::~TSensorBoard() = default;

std::size_t TSensorBoard::Want(const SensorName& name, SensorUser user) {
  auto slot = std::find_if(slots_.begin(), slots_.end(), [&](const Slot& s) { return s.name == name; });
  if (slot == slots_.end()) {
    // The slot and its value are appended together, keeping both vectors the same length.
    slots_.push_back(Slot{name, 0, nullptr, 1.0});
    values_.emplace_back();
    slot = std::prev(slots_.end());
  }
  // Only the first user opens the reader; a reopened slot starts afresh, its old value and highest
  // value dropped.
  if (slot->users == 0 && source_ != nullptr) {
    slot->reader = source_->Open(name);
    const std::size_t index = std::size_t(slot - slots_.begin());
    values_[index] = TSensorValue{};
    slot->highest = 1.0;
  }
  slot->users |= user;
  return std::size_t(slot - slots_.begin());
}

void TSensorBoard::Release(SensorUser user) {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    // Every slot loses this user's bit; a reader is dropped only when no other user's bit is left.
    slot.users &= static_cast<std::uint8_t>(~user);
    if (slot.users == 0 && slot.reader != nullptr) {
      slot.reader.reset();
      values_[i] = TSensorValue{};
    }
  }
}

void TSensorBoard::Read(std::uint8_t users, std::uint32_t tickMs) {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    if ((slot.users & users) == 0 || slot.reader == nullptr) continue;
    const std::optional<double> value = slot.reader->Read(tickMs);
    TSensorValue& shown = values_[i];
    shown.value = value && std::isfinite(*value) ? *value : std::numeric_limits<double>::quiet_NaN();
    // highest starts at 1, so with no usable full scale from the reader, readings 0.4 then 3.2
    // give full scales 1 and then 3.2.
    if (std::isfinite(shown.value)) slot.highest = std::max(slot.highest, shown.value);
    const std::optional<double> full = slot.reader->FullScale();
    shown.fullScale = full && *full > 0.0 && std::isfinite(*full) ? *full : slot.highest;
  }
}

bool TSensorBoard::Present(std::size_t slot) const { return slot < slots_.size() && slots_[slot].reader != nullptr; }

bool TSensorBoard::Has(const SensorName& name) {
  for (const Slot& slot : slots_)
    if (slot.name == name && slot.reader != nullptr) return true;
  // The reader opened here is destroyed at the end of the statement.
  return source_ != nullptr && source_->Open(name) != nullptr;
}

bool TSensorBoard::Any(std::uint8_t users) const {
  return std::any_of(slots_.begin(), slots_.end(),
                     [users](const Slot& s) { return (s.users & users) != 0 && s.reader != nullptr; });
}

}  // namespace kesto
