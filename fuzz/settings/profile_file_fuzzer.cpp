// Reads and rewrites arbitrary profile files.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "settings_fuzz_targets.h"

namespace {

std::filesystem::path g_folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Every write ends in fsync; on a memory file system that costs nothing.
  const std::filesystem::path base =
      std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
  std::string pattern = (base / "kesto-profile-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  g_folder = pattern;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kesto::fuzz::ProfileRoundTrip(g_folder / "kestomon.ini", std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
