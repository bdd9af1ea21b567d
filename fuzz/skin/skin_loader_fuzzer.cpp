// Loads arbitrary skins: random XML with random small pictures beside it.
#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "skin_fuzz_target.h"

namespace {

std::filesystem::path g_folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication app(*argc, *argv);
  std::string pattern = (std::filesystem::temp_directory_path() / "kesto-skin-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  g_folder = pattern;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kesto::fuzz::LoadSkinFrom(g_folder, std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
