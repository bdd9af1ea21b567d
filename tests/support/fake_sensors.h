#pragma once
// A machine's sensors as a test sets them: each by its name ("temp",
// "disk_used:/"), with the value it reads now; a name not set is a sensor
// the machine lacks. Counts what was opened and read.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "probes/sensor_source.h"

namespace kesto::test {

struct FakeSensorState {
  // The machine has the sensor; nothing: it cannot be read this time.
  std::map<std::string, std::optional<double>> values;
  std::map<std::string, double> fullScales;
  std::map<std::string, int> opens;  // Open calls, the missing sensors' included
  std::map<std::string, int> reads;
  int open = 0;  // readers alive
};

class FakeSensors final : public SensorSource {
 public:
  explicit FakeSensors(std::shared_ptr<FakeSensorState> state) : state_(std::move(state)) {}

  std::unique_ptr<SensorReader> Open(const SensorName& name) override {
    const std::string text = SensorNameText(name);
    ++state_->opens[text];
    if (state_->values.count(text) == 0) return nullptr;
    return std::make_unique<Reader>(state_, text);
  }

 private:
  class Reader final : public SensorReader {
   public:
    Reader(std::shared_ptr<FakeSensorState> state, std::string name)
        : state_(std::move(state)), name_(std::move(name)) {
      ++state_->open;
    }
    ~Reader() override { --state_->open; }
    std::optional<double> Read(std::uint32_t) override {
      ++state_->reads[name_];
      return state_->values[name_];
    }
    std::optional<double> FullScale() const override {
      const auto full = state_->fullScales.find(name_);
      return full != state_->fullScales.end() ? std::optional(full->second) : std::nullopt;
    }

   private:
    std::shared_ptr<FakeSensorState> state_;
    std::string name_;
  };

  std::shared_ptr<FakeSensorState> state_;
};

}  // namespace kesto::test
