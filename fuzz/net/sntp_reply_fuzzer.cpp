/*
 * libFuzzer entry point that passes every input to the SNTP reply checks.
 */
#include "net_fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kesto::fuzz::SntpReply(data, size);
  return 0;
}
