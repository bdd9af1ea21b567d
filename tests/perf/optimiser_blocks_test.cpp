// The optimiser's blocks as the system gives them: each claimed block is
// backed by physical memory in every page and reads zero in every byte; all
// of it is gone once released, however many blocks a run claimed.
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "probes/js_max_mem.h"
#include "probes/linux/mmap_block_allocator.h"

namespace kesto {
namespace {

constexpr std::size_t kBlock = TjsMaxMem::kBlockSize;

std::size_t PageSize() { return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)); }

// Pages of [block, block + bytes) in physical memory now.
std::size_t ResidentPages(void* block, std::size_t bytes) {
  std::vector<unsigned char> resident(bytes / PageSize());
  if (::mincore(block, bytes, resident.data()) != 0) return 0;
  return static_cast<std::size_t>(
      std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return r & 1; }));
}

// True when no page of [block, block + bytes) is mapped any more.
bool Unmapped(void* block, std::size_t bytes) {
  for (std::size_t at = 0; at < bytes; at += PageSize()) {
    unsigned char resident = 0;
    if (::mincore(static_cast<char*>(block) + at, PageSize(), &resident) == 0 || errno != ENOMEM) return false;
  }
  return true;
}

bool AllZero(const void* block, std::size_t bytes) {
  const auto* p = static_cast<const unsigned char*>(block);
  return std::all_of(p, p + bytes, [](unsigned char b) { return b == 0; });
}

TEST(MmapBlocks, ABackedClaimIsResidentAndZeroInEveryByte) {
  MmapBlockAllocator allocator;
  std::vector<void*> blocks;
  for (int i = 0; i < 3; ++i) {
    void* block = allocator.ClaimBacked(kBlock);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(ResidentPages(block, kBlock), kBlock / PageSize()) << "block " << i;
    EXPECT_TRUE(AllZero(block, kBlock)) << "block " << i;
    std::memset(block, 0x5A, kBlock);  // writable all through
    blocks.push_back(block);
  }
  // Every block is memory of its own.
  for (std::size_t i = 0; i < blocks.size(); ++i)
    for (std::size_t j = i + 1; j < blocks.size(); ++j) {
      const auto* a = static_cast<char*>(blocks[i]);
      const auto* b = static_cast<char*>(blocks[j]);
      EXPECT_TRUE(a + kBlock <= b || b + kBlock <= a);
    }
  for (void* block : blocks) allocator.Release(block, kBlock);
}

// A run releases its blocks in the order claimed; afterwards nothing of the
// run is left mapped, also when it claimed an odd number of blocks and the
// other half of the last pair was never handed out.
TEST(MmapBlocks, NothingStaysMappedAfterARun) {
  for (int count : {1, 2, 3, 4, 7}) {
    MmapBlockAllocator allocator;
    std::vector<void*> blocks;
    for (int i = 0; i < count; ++i) blocks.push_back(allocator.ClaimBacked(kBlock));
    // The pairs' second halves lie right after their first halves.
    std::vector<char*> neighbours;
    for (void* block : blocks) neighbours.push_back(static_cast<char*>(block) + kBlock);
    for (void* block : blocks) allocator.Release(block, kBlock);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      EXPECT_TRUE(Unmapped(blocks[i], kBlock)) << count << " blocks, block " << i;
    }
    if (count % 2 == 1) {
      EXPECT_TRUE(Unmapped(neighbours.back(), kBlock)) << count << " blocks: the unclaimed half";
    }
  }
}

TEST(MmapBlocks, OtherSizesAreClaimedAlone) {
  MmapBlockAllocator allocator;
  void* small = allocator.ClaimBacked(3 * PageSize());
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(ResidentPages(small, 3 * PageSize()), 3u);
  EXPECT_TRUE(AllZero(small, 3 * PageSize()));
  allocator.Release(small, 3 * PageSize());
  EXPECT_TRUE(Unmapped(small, 3 * PageSize()));
  // More than the address space can hold is refused, not fatal.
  EXPECT_EQ(allocator.ClaimBacked(~std::size_t{0} - 4095), nullptr);
}

// An allocator that only hands out memory: the backed claim writes every
// byte itself.
class DirtyBlocks final : public BlockAllocator {
 public:
  void* Claim(std::size_t bytes) override {
    void* block = ::operator new(bytes);
    std::memset(block, 0xA5, bytes);
    return block;
  }
  void Release(void* block, std::size_t) override { ::operator delete(block); }
};

TEST(BackedClaims, WithoutTheSystemsHelpEveryByteIsWritten) {
  DirtyBlocks allocator;
  void* block = allocator.ClaimBacked(kBlock);
  EXPECT_TRUE(AllZero(block, kBlock));
  allocator.Release(block, kBlock);
}

}  // namespace
}  // namespace kesto
