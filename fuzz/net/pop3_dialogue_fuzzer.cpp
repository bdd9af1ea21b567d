/*
 * libFuzzer entry point that passes every input to the POP3 reply target.
 */
#include "net_fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kesto::fuzz::Pop3Replies(data, size);
  return 0;
}
