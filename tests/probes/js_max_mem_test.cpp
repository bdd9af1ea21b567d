/*
 * Exercises TjsMaxMem. Defrag claims 1 MiB blocks through its BlockAllocator, capped at 1024, and
 * then gives every one back. The run is wrapped in OnBeforeDefrag and OnAfterDefrag, and each
 * claim and each release is followed by an OnProgress report and a ProcessMessages call.
 * CountingAllocator hands every claim the same buffer and counts claims, refusals and releases; it
 * can refuse every claim from a given one on. The fixture rebuilds the optimiser on the shared
 * counts before each run. Further tests check the DefragProgress and DefragAmountMB arithmetic,
 * the memory figures taken from the fake machine, and a short run on MmapBlockAllocator.
 */
#include "probes/js_max_mem.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "probes/linux/mmap_block_allocator.h"
#include "support/fake_machine.h"

namespace kesto {
namespace {

// Hands out one shared, reused 1 MiB buffer (so that 1024 claims cost no real
// memory) and counts; refuses every claim from number `refuseFrom` on.
class CountingAllocator final : public BlockAllocator {
 public:
  struct Counts {
    int claims = 0, refused = 0, releases = 0, outstanding = 0, peak = 0;
    std::vector<std::size_t> sizes;
  };
  CountingAllocator(Counts& counts, int refuseFrom) : counts_(counts), refuseFrom_(refuseFrom) {}
  void* Claim(std::size_t bytes) override {
    counts_.sizes.push_back(bytes);
    // Claims and refusals together count every call, so refuseFrom is the number of claims granted
    // before the first refusal. With 3, calls 0 to 2 succeed and call 3 is refused; a negative
    // value never refuses. The size was recorded above, before this check, so refused claims
    // appear in sizes too.
    if (refuseFrom_ >= 0 && counts_.claims + counts_.refused >= refuseFrom_) {
      ++counts_.refused;
      errno = ENOMEM;  // as mmap() says it
      return nullptr;
    }
    ++counts_.claims;
    // outstanding rises with each claim and falls with each release, and peak keeps the highest
    // value it reached, so 8 means all blocks were held at once.
    counts_.peak = std::max(counts_.peak, ++counts_.outstanding);
    // Refilling the shared buffer on each claim makes the zero check in Release fail unless the
    // optimiser cleared the block after receiving it.
    std::memset(buffer_.data(), 0x5A, buffer_.size());  // so the zeroing shows
    return buffer_.data();
  }
  void Release(void* block, std::size_t bytes) override {
    EXPECT_EQ(block, buffer_.data());
    EXPECT_EQ(bytes, TjsMaxMem::kBlockSize);
    // Every byte of a block is zero by the time it is given back.
    EXPECT_EQ(std::memchr(block, 0x5A, bytes), nullptr);
    ++counts_.releases;
    --counts_.outstanding;
  }

 private:
  Counts& counts_;
  int refuseFrom_;
  std::vector<unsigned char> buffer_ = std::vector<unsigned char>(TjsMaxMem::kBlockSize);
};

struct OptimiserFixture : ::testing::Test {
  std::shared_ptr<test::FakeMachineState> machine = std::make_shared<test::FakeMachineState>();
  CountingAllocator::Counts counts;
  std::vector<std::string> events;  // "before", "after", progress numbers
  std::vector<int> progress;
  std::unique_ptr<TjsMaxMem> maxMem;
  int messageRuns = 0;

  // Each call builds a new optimiser writing into the same counts by reference, so looping tests
  // reset counts, events and progress before calling it.
  void Make(int refuseFrom = -1) {
    maxMem = std::make_unique<TjsMaxMem>(std::make_unique<test::FakeMachine>(machine),
                                         std::make_unique<CountingAllocator>(counts, refuseFrom));
    maxMem->ProcessMessages = [this] { ++messageRuns; };
    // Together with the after handler, this checks that Busy is raised only between the two
    // events, and that no block is still held when the end is announced.
    maxMem->OnBeforeDefrag = [this](TjsMaxMem& sender) {
      EXPECT_EQ(&sender, maxMem.get());
      EXPECT_TRUE(sender.Busy());
      events.push_back("before");
    };
    maxMem->OnProgress = [this](TjsMaxMem&, std::int32_t p) {
      progress.push_back(p);
      events.push_back(std::to_string(p));
    };
    maxMem->OnAfterDefrag = [this](TjsMaxMem& sender) {
      EXPECT_FALSE(sender.Busy());
      EXPECT_EQ(counts.outstanding, 0) << "blocks given back before the end is announced";
      events.push_back("after");
    };
  }
};

TEST_F(OptimiserFixture, EightMegabytes) {
  Make();
  maxMem->Defrag(8);
  // Eight blocks give 16 reports, eight for claims and then eight for releases, each
  // DefragProgress(step, 16): step 3 is 18.75, reported as 19, and step 8 is exactly 50.
  EXPECT_EQ(progress, (std::vector<int>{6, 12, 19, 25, 31, 38, 44, 50, 56, 62, 69, 75, 81, 88, 94, 100}));
  EXPECT_EQ(events.front(), "before");
  EXPECT_EQ(events.back(), "after");
  EXPECT_EQ(counts.claims, 8);
  EXPECT_EQ(counts.peak, 8);  // all blocks held at once
  EXPECT_EQ(counts.releases, 8);
  EXPECT_EQ(messageRuns, 16);  // after every report
  EXPECT_FALSE(maxMem->Busy());
}

TEST_F(OptimiserFixture, RunLengths) {
  struct Case {
    const char* name;
    std::int64_t megabytes;
    int blocks;
    std::size_t reports;
  } cases[] = {
      {"2000 MB is capped at 1024 blocks", 2000, 1024, 2048},
      {"exactly the cap", 1024, 1024, 2048},
      {"one block", 1, 1, 2},
      {"0 MB raises only before and after", 0, 0, 0},
      {"negative asks for nothing", -5, 0, 0},
  };
  for (const Case& c : cases) {
    counts = {};
    events.clear();
    progress.clear();
    Make();
    maxMem->Defrag(c.megabytes);
    EXPECT_EQ(counts.claims, c.blocks) << c.name;
    EXPECT_EQ(counts.releases, c.blocks) << c.name;
    EXPECT_EQ(progress.size(), c.reports) << c.name;
    if (!progress.empty()) {
      // Reports number twice the blocks, so index reports / 2 - 1 is the last claim report, which
      // must be 50.
      EXPECT_EQ(progress[c.reports / 2 - 1], 50) << c.name;
      EXPECT_EQ(progress.back(), 100) << c.name;
    }
    EXPECT_EQ(events.front(), "before") << c.name;
    EXPECT_EQ(events.back(), "after") << c.name;
    for (std::size_t size : counts.sizes) EXPECT_EQ(size, std::size_t{1} << 20) << c.name;
  }
}

TEST_F(OptimiserFixture, SecondRunDuringARunIsIgnored) {
  Make();
  int nestedAttempts = 0;
  maxMem->ProcessMessages = [&] {
    // A hot key or menu click handled while the run lets messages through.
    ++nestedAttempts;
    // Busy is up during the outer run, so each nested call returns without claiming; three blocks
    // give six reports and so six attempts.
    maxMem->Defrag(100);
  };
  maxMem->Defrag(3);
  EXPECT_EQ(nestedAttempts, 6);
  EXPECT_EQ(counts.claims, 3);
  EXPECT_EQ(std::count(events.begin(), events.end(), "before"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "after"), 1);
  // And the flag is down again afterwards.
  maxMem->ProcessMessages = nullptr;
  maxMem->Defrag(1);
  EXPECT_EQ(counts.claims, 4);
}

TEST_F(OptimiserFixture, RefusedBlockEndsTheClaimingCleanly) {
  // With refuseFrom 3, blocks 1 to 3 report 6, 12 and 19 out of 16. After the refusal the total
  // becomes 3 claims plus 3 releases, so the releases report 4/6, 5/6 and 6/6, rounded to 67, 83
  // and 100. Refusing the 8th claim gives 7 reports out of 16, then 8/14 to 14/14.
  struct Case {
    const char* name;
    int refuseFrom;
    std::vector<int> progress;
    int claimRefusal;  // told only when nothing at all was claimed
  } cases[] = {
      // 8 requested, 3 granted: the run counts as 3 blocks from then on.
      {"refused after three", 3, {6, 12, 19, 67, 83, 100}, 0},
      {"refused at once", 0, {}, ENOMEM},
      {"refused at the last", 7, {6, 12, 19, 25, 31, 38, 44, 57, 64, 71, 79, 86, 93, 100}, 0},
  };
  for (const Case& c : cases) {
    counts = {};
    events.clear();
    progress.clear();
    Make(c.refuseFrom);
    maxMem->Defrag(8);
    EXPECT_EQ(progress, c.progress) << c.name;
    EXPECT_EQ(counts.refused, 1) << c.name << ": no claim after a refusal";
    EXPECT_EQ(counts.releases, counts.claims) << c.name;
    EXPECT_EQ(events.back(), "after") << c.name;
    EXPECT_FALSE(maxMem->Busy()) << c.name;
    // ClaimRefusal keeps the errno value only when the very first claim failed; any granted block
    // leaves it 0.
    EXPECT_EQ(maxMem->ClaimRefusal(), c.claimRefusal) << c.name;
    // The releasing half never reports an amount the tray would draw.
    for (std::size_t i = static_cast<std::size_t>(counts.claims); i < progress.size(); ++i)
      EXPECT_GT(progress[i], 50) << c.name;
  }
}

TEST_F(OptimiserFixture, AThrowingHandlerStillReleasesEverything) {
  Make();
  maxMem->OnProgress = [](TjsMaxMem&, std::int32_t p) {
    // 38 is the sixth report (6/16 = 37.5, rounded to even), made after the sixth claim, so six
    // blocks are held when the exception leaves Defrag.
    if (p == 38) throw std::runtime_error("handler failed");
  };
  EXPECT_THROW(maxMem->Defrag(8), std::runtime_error);
  EXPECT_EQ(counts.claims, 6);
  EXPECT_EQ(counts.releases, 6);
  EXPECT_FALSE(maxMem->Busy());
  EXPECT_EQ(events.back(), "after");
}

TEST_F(OptimiserFixture, EventsOnlyWhenAssigned) {
  Make();
  maxMem->OnBeforeDefrag = nullptr;
  maxMem->OnProgress = nullptr;
  maxMem->OnAfterDefrag = nullptr;
  maxMem->ProcessMessages = nullptr;
  // Unassigned handlers are skipped, not called.
  EXPECT_NO_THROW(maxMem->Defrag(2));
  EXPECT_EQ(counts.releases, 2);
}

TEST_F(OptimiserFixture, MemoryFigures) {
  machine->memory = test::MemoryMB(8192, 6000);  // above 4 GiB: 64-bit counts
  Make();
  EXPECT_EQ(maxMem->TotalMemory(), std::int64_t{8192} << 20);
  EXPECT_EQ(maxMem->FreeMemory(), std::int64_t{6000} << 20);
  machine->memory = test::MemoryMB(4096, 100);
  EXPECT_EQ(maxMem->TotalMemory(), std::int64_t{8192} << 20);  // taken once, at construction
  EXPECT_EQ(maxMem->FreeMemory(), std::int64_t{100} << 20);    // read every time
  // Once the machine gives no memory figures at all, FreeMemory falls back to 0.
  machine->memory = std::nullopt;
  EXPECT_EQ(maxMem->FreeMemory(), 0);
}

TEST(DefragArithmetic, ProgressAndMenuAmounts) {
  // The report is step / total as a percentage, rounded half to even, and a total of 0 yields 0
  // instead of dividing.
  EXPECT_EQ(DefragProgress(1, 16), 6);   // 6.25
  EXPECT_EQ(DefragProgress(2, 16), 12);  // 12.5 to even
  EXPECT_EQ(DefragProgress(6, 16), 38);  // 37.5 to even
  EXPECT_EQ(DefragProgress(0, 0), 0);

  struct Case {
    const char* name;
    int tag;
    std::int64_t totalMB, setValue, megabytes;
  } cases[] = {
      {"30 % of 512 MiB", 30, 512, 8, 153},
      {"100 % of 2048 MiB", 100, 2048, 8, 2048},
      {"10 % truncates", 10, 1023, 8, 102},
      {"beyond 32 bits of bytes", 50, 65536, 8, 32768},
      {"the set value", 0, 512, 8, 8},
      {"the set value as it is", 0, 512, 0, 0},
      {"an unknown tag asks for nothing", 15, 512, 8, 0},
      {"above 100 asks for nothing", 110, 512, 8, 0},
  };
  // A nonzero tag is a percentage of totalMB, truncated: 30 % of 512 is 153.6, giving 153, and 50
  // % of 65536 MiB is 32 GiB, past 32 bits of bytes. Tag 0 returns setValue unchanged; tags 15 and
  // 110 give 0.
  for (const Case& c : cases) EXPECT_EQ(DefragAmountMB(c.tag, c.totalMB, c.setValue), c.megabytes) << c.name;
}

// The real allocator: fresh, writable, zero-filled blocks, and a short run on it.
TEST(MmapBlockAllocator, RealBlocks) {
  MmapBlockAllocator allocator;
  auto* block = static_cast<unsigned char*>(allocator.Claim(TjsMaxMem::kBlockSize));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block[0], 0);
  EXPECT_EQ(block[TjsMaxMem::kBlockSize - 1], 0);
  // Writing into the block shows it is writable before it is released.
  block[12345] = 7;
  allocator.Release(block, TjsMaxMem::kBlockSize);
  // More than the address space can hold is refused, not fatal.
  EXPECT_EQ(allocator.Claim(~std::size_t{0} - 4095), nullptr);

  // Built with only the machine, the optimiser still completes a four-block run, its last report
  // being 100.
  TjsMaxMem maxMem(std::make_unique<test::FakeMachine>(std::make_shared<test::FakeMachineState>()));
  maxMem.ProcessMessages = nullptr;
  int last = -1;
  maxMem.OnProgress = [&](TjsMaxMem&, std::int32_t p) { last = p; };
  maxMem.Defrag(4);
  EXPECT_EQ(last, 100);
}

}  // namespace
}  // namespace kesto
