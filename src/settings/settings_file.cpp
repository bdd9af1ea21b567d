#include "settings/settings_file.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace kesto {

std::string SettingsPathFor(const std::string& programPath) {
  const std::filesystem::path program(programPath);
  const std::string folder = program.parent_path().string();
  // An installed program (<prefix>/bin with <prefix>/share/kestomon) keeps
  // its settings with the user even when it may write its folder (root may).
  std::error_code error;
  const bool installed = std::filesystem::is_directory(program.parent_path() / "../share/kestomon", error) &&
                         !std::filesystem::is_directory(program.parent_path() / "skin", error);
  if (!installed && ::access(folder.empty() ? "." : folder.c_str(), W_OK) == 0) return programPath + ".ini";

  return UserConfigFolder() + "/kestomon/kestomon.ini";
}

std::string UserConfigFolder() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg == '/') return xdg;
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return std::string(home) + "/.config";
  return "/tmp";
}

void SettingsFile::Close() {
  // When the settings live in the config folder, it may not exist yet.
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(file_.Path()).parent_path(), ignored);
  file_.Close();
}

}  // namespace kesto
