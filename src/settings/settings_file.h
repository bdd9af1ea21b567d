#pragma once
// The program's settings file: where it lives, and typed access to its keys.
#include <string>

#include "settings/profile_file.h"
#include "settings/settings_keys.h"

namespace kesto {

// The settings file beside the program ("<program>.ini") when that folder is
// writable and the program is not an installed one (<prefix>/bin beside
// <prefix>/share/kestomon), else $XDG_CONFIG_HOME/kestomon/kestomon.ini
// (~/.config when unset).
std::string SettingsPathFor(const std::string& programPath);

// The user's configuration folder: $XDG_CONFIG_HOME when it is an absolute
// path, else ~/.config (/tmp without a home).
std::string UserConfigFolder();

// Creates `folder` and any missing folder above it with mode 0700 (the XDG
// rule for folders made to hold a file); existing folders stay as they are.
void MakePrivateFolders(const std::string& folder);

// One opening of the settings file, reading and writing keys of its one section.
class SettingsFile {
 public:
  explicit SettingsFile(const std::string& path) : file_(path) {}

  // False when the file exists but cannot be read (see ProfileFile).
  bool Readable() const { return file_.Readable(); }
  std::string Read(const settings::Key& key) const {
    return file_.ReadString(settings::kSection, key.name, key.defaultText);
  }
  void Write(const settings::Key& key, const std::string& value) {
    file_.WriteString(settings::kSection, key.name, value);
  }
  void Remove(const settings::Key& key) { file_.DeleteKey(settings::kSection, key.name); }
  // Writes the changes; throws EWriteError ("<file> cannot be written").
  void Close();

 private:
  ProfileFile file_;
};

}  // namespace kesto
