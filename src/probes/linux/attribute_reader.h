#pragma once
// A sensor read from one file: the file stays open and is read from its
// start each refresh (sysfs and /proc make the text afresh), and its text
// goes through a parser. A file that turns unreadable gives nothing that
// time and is opened again the next.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "probes/linux/proc_file.h"
#include "probes/sensor_source.h"

namespace kesto::proc {

class AttributeReader final : public SensorReader {
 public:
  using Parse = std::function<std::optional<double>(std::string_view)>;

  // At most `limit` bytes are read: a page for a sysfs attribute.
  AttributeReader(std::string path, Parse parse, std::optional<double> fullScale = std::nullopt,
                  std::size_t limit = 4096);

  std::optional<double> Read(std::uint32_t tickMs) override;
  std::optional<double> FullScale() const override { return fullScale_; }

 private:
  ProcTextFile file_;
  Parse parse_;
  std::optional<double> fullScale_;
};

}  // namespace kesto::proc
