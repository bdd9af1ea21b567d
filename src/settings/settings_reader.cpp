/*
 * Reads integer and colour settings; a text that fails to convert is recorded by message and key
 * name, and the key's converted default takes its place.
 */
#include "settings/settings_reader.h"

#include <algorithm>

#include "settings/settings_values.h"

namespace kesto {

template <class Convert>
auto SettingsReader::Converted(const settings::Key& key, Convert convert) {
  try {
    return convert(file_.Read(key));
  } catch (const EConvertError& error) {
    if (firstError_.empty()) firstError_ = error.what();
    unconverted_.emplace_back(key.name);
    // The same converter supplies the fallback, so it has the caller's return type.
    return convert(key.defaultText);  // the defaults are valid texts
  }
}

std::int32_t SettingsReader::Int(const settings::Key& key) {
  return Converted(key, [](std::string_view text) { return IntFromText(text); });
}

TColor SettingsReader::Color(const settings::Key& key) {
  return Converted(key, [](std::string_view text) { return ColorFromSettingText(text); });
}

bool KeepsTextInFile(const std::vector<std::string>& unconverted, const settings::Key& key, const std::string& text) {
  // A text equal to the default is not enough; the key must also have failed to convert at start.
  return text == key.defaultText && std::find(unconverted.begin(), unconverted.end(), key.name) != unconverted.end();
}

}  // namespace kesto
