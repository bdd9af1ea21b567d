#include "probes/linux/mmap_block_allocator.h"

#include <sys/mman.h>

namespace kesto {

void* MmapBlockAllocator::Claim(std::size_t bytes) {
  void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return block == MAP_FAILED ? nullptr : block;
}

void MmapBlockAllocator::Release(void* block, std::size_t bytes) {
  if (block != nullptr) ::munmap(block, bytes);
}

std::unique_ptr<BlockAllocator> CreatePlatformBlockAllocator() { return std::make_unique<MmapBlockAllocator>(); }

}  // namespace kesto
