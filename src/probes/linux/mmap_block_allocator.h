#pragma once
// The optimiser's blocks as private anonymous mappings: each one is fresh
// memory of its own, given back to the system when released.
//
// A backed claim asks the kernel to back the block and zero-fill it in one
// request (as writing every byte would make it do, page fault by page fault).
// Blocks of half a huge page (1 MiB with 2 MiB huge pages) come in pairs from
// one fresh, huge-page-aligned mapping, which the kernel backs with one huge
// page instead of 512 small ones. The page faults of writing a fresh small-
// page block cost three quarters of the optimiser's time; writing the block
// again after the kernel has zero-filled it costs another third.
#include <cstddef>

#include "probes/js_max_mem.h"

namespace kesto {

class MmapBlockAllocator final : public BlockAllocator {
 public:
  MmapBlockAllocator() = default;
  ~MmapBlockAllocator() override;
  MmapBlockAllocator(const MmapBlockAllocator&) = delete;
  MmapBlockAllocator& operator=(const MmapBlockAllocator&) = delete;

  void* Claim(std::size_t bytes) override;
  void* ClaimBacked(std::size_t bytes) override;
  void Release(void* block, std::size_t bytes) override;

  // Half of a pair mapping: the block size that is claimed in pairs.
  static constexpr std::size_t kPairedBlock = std::size_t{1} << 20;

 private:
  void* ClaimAlone(std::size_t bytes);
  void* ClaimPaired();

  // The second half of the last pair mapping, claimed by nobody yet; it goes
  // back to the system together with the first half.
  char* unclaimedHalf_ = nullptr;
  // Whether the kernel backed and zero-filled the block just claimed; when
  // it could not be asked to, the backed claim writes the block itself.
  bool lastBacked_ = false;
  bool unclaimedBacked_ = false;
};

}  // namespace kesto
