#include "probes/js_max_mem.h"

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "probes/round_half_even.h"

namespace kesto {

void* BlockAllocator::ClaimBacked(std::size_t bytes) {
  void* block = Claim(bytes);
  // Writing every byte makes the kernel back each page with real memory.
  if (block != nullptr) std::memset(block, 0, bytes);
  return block;
}

std::int32_t DefragProgress(std::int64_t steps, std::int64_t total) {
  if (total <= 0) return 0;
  return static_cast<std::int32_t>(RoundHalfEven(static_cast<double>(steps) / static_cast<double>(total) * 100.0));
}

std::int64_t DefragAmountMB(int tag, std::int64_t totalMB, std::int64_t defragValue) {
  if (tag == 0) return defragValue;
  if (tag < 10 || tag > 100 || tag % 10 != 0) return 0;
  return tag * totalMB / 100;
}

TjsMaxMem::TjsMaxMem(std::unique_ptr<MachineSource> memory, std::unique_ptr<BlockAllocator> allocator)
    : ProcessMessages([] { QCoreApplication::processEvents(); }),
      memory_(std::move(memory)),
      allocator_(std::move(allocator)) {
  if (memory_)
    if (const auto status = memory_->ReadMemory()) totalMemory_ = static_cast<std::int64_t>(status->physicalTotal);
}

std::int64_t TjsMaxMem::FreeMemory() {
  if (!memory_) return 0;
  const auto status = memory_->ReadMemory();
  return status ? static_cast<std::int64_t>(status->physicalFree) : 0;
}

void TjsMaxMem::Defrag(std::int64_t megabytes) {
  if (busy_) return;
  busy_ = true;
  try {
    Run(std::min(megabytes, kMaxBlocks));
  } catch (...) {
    // Run has given its blocks back; the owner still needs to see the end.
    busy_ = false;
    if (OnAfterDefrag) try {
        OnAfterDefrag(*this);
      } catch (...) {
      }
    throw;
  }
  busy_ = false;
  if (OnAfterDefrag) OnAfterDefrag(*this);
}

void TjsMaxMem::Run(std::int64_t blocks) {
  claimRefusal_ = 0;
  if (OnBeforeDefrag) OnBeforeDefrag(*this);
  if (blocks <= 0 || !allocator_) return;

  // Owns the claimed blocks, so that they are given back even when a handler throws.
  struct Claimed {
    BlockAllocator& allocator;
    std::vector<void*> blocks;
    std::size_t released = 0;
    ~Claimed() {
      for (; released < blocks.size(); ++released) allocator.Release(blocks[released], kBlockSize);
    }
  } claimed{*allocator_, {}};
  claimed.blocks.reserve(static_cast<std::size_t>(blocks));

  std::int64_t total = 2 * blocks;
  std::int64_t steps = 0;
  for (std::int64_t i = 0; i < blocks; ++i) {
    errno = 0;
    void* block = allocator_->ClaimBacked(kBlockSize);
    if (block == nullptr) {
      // Nothing at all: the user is told why rather than shown a run that did nothing.
      if (steps == 0) claimRefusal_ = errno != 0 ? errno : ENOMEM;
      // The system has no more to give: release what was granted, counting
      // the run as that long so that the releasing half still ends at 100
      // and never reports an amount of the claiming half.
      total = 2 * steps;
      break;
    }
    claimed.blocks.push_back(block);
    ++steps;
    ReportProgress(steps, total);
  }
  while (claimed.released < claimed.blocks.size()) {
    allocator_->Release(claimed.blocks[claimed.released], kBlockSize);
    ++claimed.released;
    ++steps;
    ReportProgress(steps, total);
  }
}

void TjsMaxMem::ReportProgress(std::int64_t steps, std::int64_t total) {
  if (OnProgress) OnProgress(*this, DefragProgress(steps, total));
  if (ProcessMessages) ProcessMessages();
}

}  // namespace kesto
