#include "settings/settings_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

void MakePrivateFolders(const std::string& folder) {
  std::string path;
  std::size_t start = 0;
  while (start <= folder.size()) {
    const auto slash = folder.find('/', start);
    path = folder.substr(0, slash);
    start = slash == std::string::npos ? folder.size() + 1 : slash + 1;
    if (path.empty() || path == "." || path == "..") continue;
    // The umask may only take bits away; chmod makes a new folder exactly 0700.
    if (::mkdir(path.c_str(), 0700) == 0) ::chmod(path.c_str(), 0700);
  }
}

void SettingsFile::Close() {
  // When the settings live in the config folder, it may not exist yet; a
  // failure shows when the file is written.
  MakePrivateFolders(std::filesystem::path(file_.Path()).parent_path().string());
  file_.Close();
}

}  // namespace kesto
