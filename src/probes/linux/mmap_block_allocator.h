#pragma once
// The optimiser's blocks as private anonymous mappings: each one is fresh
// memory of its own, given back to the system at once when released.
#include "probes/js_max_mem.h"

namespace kesto {

class MmapBlockAllocator final : public BlockAllocator {
 public:
  void* Claim(std::size_t bytes) override;
  void Release(void* block, std::size_t bytes) override;
};

}  // namespace kesto
