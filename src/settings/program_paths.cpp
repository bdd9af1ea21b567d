/*
 * Locates the running executable through the /proc/self/exe link and derives its folder from that
 * path.
 */
#include "settings/program_paths.h"

#include <filesystem>

namespace kesto {

std::string ProgramPath() {
  std::error_code error;
  const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string("kestomon") : path.string();
}

std::string ProgramFolder() {
  std::string folder = std::filesystem::path(ProgramPath()).parent_path().string();
  // The bare fallback name has no parent, so its folder comes out as "/".
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace kesto
