#pragma once
// Typed reading of the settings file, one key at a time: a text that is no
// value of its kind (a hand-edited "RefreshInterval=fast") costs only that
// key, which takes its default; every other key is still read. The keys that
// fell back are remembered, so that the shutdown can leave their text in the
// file as the user wrote it instead of putting the default in its place.
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/color.h"
#include "settings/settings_file.h"

namespace kesto {

class SettingsReader {
 public:
  explicit SettingsReader(const SettingsFile& file) : file_(file) {}

  std::string Text(const settings::Key& key) const { return file_.Read(key); }
  std::int32_t Int(const settings::Key& key);
  TColor Color(const settings::Key& key);

  // The first conversion error's message, empty when every value converted:
  // one message is enough to send the user to the file, and a box for every
  // bad key would keep the gadget from appearing.
  const std::string& FirstError() const { return firstError_; }
  // The names of the keys that took their default.
  const std::vector<std::string>& Unconverted() const { return unconverted_; }

 private:
  template <class Convert>
  auto Converted(const settings::Key& key, Convert convert);

  const SettingsFile& file_;
  std::string firstError_;
  std::vector<std::string> unconverted_;
};

// True when the shutdown should leave `key` as the file has it: its text
// could not be converted at start, and the value about to be written is the
// default that stood in for it, so the user changed nothing.
bool KeepsTextInFile(const std::vector<std::string>& unconverted, const settings::Key& key, const std::string& text);

}  // namespace kesto
