// Loads arbitrary skins: random XML with random small pictures beside it, in
// a folder that also holds FIFOs, links out of it and a device.
#include <QApplication>

#include <sanitizer/common_interface_defs.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "skin_fuzz_target.h"

namespace {

std::filesystem::path g_root;

// The inputs' folders, FIFOs among them, go with the run: at a normal end,
// and when a fault ends it (the sanitizers then skip atexit).
void RemoveRoot() {
  std::error_code ignored;
  std::filesystem::remove_all(g_root, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication app(*argc, *argv);
  std::string pattern = (std::filesystem::temp_directory_path() / "kesto-skin-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  g_root = pattern;
  std::atexit(RemoveRoot);
  __sanitizer_set_death_callback(RemoveRoot);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kesto::fuzz::LoadSkinFrom(g_root, std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
