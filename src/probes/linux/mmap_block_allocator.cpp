#include "probes/linux/mmap_block_allocator.h"

#include <sys/mman.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace kesto {
namespace {

constexpr std::size_t kPairSize = 2 * MmapBlockAllocator::kPairedBlock;

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14; older kernels answer EINVAL
#endif

enum class Backing { backed, notAsked, noMemory };

// Backs [block, block + bytes) with zero-filled physical memory now, exactly
// as writing to every page would. When the system has no memory to give, the
// block is refused here instead of a later write waking the out-of-memory
// killer.
Backing Populate(void* block, std::size_t bytes) {
  if (::madvise(block, bytes, MADV_POPULATE_WRITE) == 0) return Backing::backed;
  return (errno == ENOMEM || errno == EFAULT || errno == EHWPOISON) ? Backing::noMemory : Backing::notAsked;
}

}  // namespace

MmapBlockAllocator::~MmapBlockAllocator() {
  if (unclaimedHalf_ != nullptr) ::munmap(unclaimedHalf_, kPairedBlock);
}

void* MmapBlockAllocator::Claim(std::size_t bytes) { return bytes == kPairedBlock ? ClaimPaired() : ClaimAlone(bytes); }

void* MmapBlockAllocator::ClaimBacked(std::size_t bytes) {
  void* block = Claim(bytes);
  if (block != nullptr && !lastBacked_) std::memset(block, 0, bytes);
  return block;
}

void* MmapBlockAllocator::ClaimAlone(std::size_t bytes) {
  lastBacked_ = false;
  void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) return nullptr;
  const Backing backing = Populate(block, bytes);
  if (backing == Backing::noMemory) {
    ::munmap(block, bytes);
    return nullptr;
  }
  lastBacked_ = backing == Backing::backed;
  return block;
}

void* MmapBlockAllocator::ClaimPaired() {
  if (unclaimedHalf_ != nullptr) {
    char* block = unclaimedHalf_;
    unclaimedHalf_ = nullptr;
    lastBacked_ = unclaimedBacked_;
    return block;
  }
  lastBacked_ = false;
  // Twice the pair's size, so that an aligned pair lies inside; the rest is cut off.
  char* raw =
      static_cast<char*>(::mmap(nullptr, 2 * kPairSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
  if (raw == MAP_FAILED) return ClaimAlone(kPairedBlock);
  const auto address = reinterpret_cast<std::uintptr_t>(raw);
  char* pair = raw + (kPairSize - address % kPairSize) % kPairSize;
  if (pair > raw) ::munmap(raw, static_cast<std::size_t>(pair - raw));
  ::munmap(pair + kPairSize, static_cast<std::size_t>(raw + 2 * kPairSize - (pair + kPairSize)));
  // Without huge pages (switched off, or not offered) the pair is backed by
  // small pages: slower, but just as real.
  ::madvise(pair, kPairSize, MADV_HUGEPAGE);
  const Backing backing = Populate(pair, kPairSize);
  if (backing == Backing::noMemory) {
    ::munmap(pair, kPairSize);
    return nullptr;
  }
  unclaimedHalf_ = pair + kPairedBlock;
  unclaimedBacked_ = lastBacked_ = backing == Backing::backed;
  return pair;
}

void MmapBlockAllocator::Release(void* block, std::size_t bytes) {
  if (block == nullptr) return;
  char* start = static_cast<char*>(block);
  if (bytes == kPairedBlock && unclaimedHalf_ != nullptr && start + kPairedBlock == unclaimedHalf_) {
    // Nobody holds the other half: the whole pair goes back at once.
    ::munmap(start, kPairSize);
    unclaimedHalf_ = nullptr;
    return;
  }
  ::munmap(block, bytes);
}

std::unique_ptr<BlockAllocator> CreatePlatformBlockAllocator() { return std::make_unique<MmapBlockAllocator>(); }

}  // namespace kesto
