// Converts arbitrary settings texts and values.
#include "settings_fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kesto::fuzz::SettingsValues(data, size);
  return 0;
}
