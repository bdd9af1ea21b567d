#pragma once
// TjsMaxMem, the memory optimiser: claims a number of megabytes of fresh
// memory, writes zeros into every byte so that each page is backed by physical
// memory, then gives it all back. The kernel makes room for it by dropping
// caches and moving idle pages out.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "probes/machine_source.h"

namespace kesto {

// Where the optimiser's blocks come from (Linux: anonymous mmap); tests
// substitute allocators that refuse or count.
class BlockAllocator {
 public:
  virtual ~BlockAllocator() = default;
  // A fresh readable and writable block of `bytes`, or nullptr when refused.
  virtual void* Claim(std::size_t bytes) = 0;
  // A fresh block of `bytes` with every byte written with zero, so that every
  // page is backed by physical memory; nullptr when refused. By default a
  // claimed block written here; a system that backs and zero-fills a block
  // in one request does it that way, without writing every byte twice.
  virtual void* ClaimBacked(std::size_t bytes);
  // Gives back a block that Claim handed out, with the same size.
  virtual void Release(void* block, std::size_t bytes) = 0;
};

std::unique_ptr<BlockAllocator> CreatePlatformBlockAllocator();

class TjsMaxMem {
 public:
  using Notify = std::function<void(TjsMaxMem& sender)>;
  using TOnProgress = std::function<void(TjsMaxMem& sender, std::int32_t Progress)>;

  static constexpr std::size_t kBlockSize = std::size_t{1} << 20;
  // A run claims at most 1 GiB.
  static constexpr std::int64_t kMaxBlocks = 1024;

  // Takes TotalMemory from `memory` once, now.
  explicit TjsMaxMem(std::unique_ptr<MachineSource> memory = CreatePlatformMachineSource(),
                     std::unique_ptr<BlockAllocator> allocator = CreatePlatformBlockAllocator());
  TjsMaxMem(const TjsMaxMem&) = delete;
  TjsMaxMem& operator=(const TjsMaxMem&) = delete;

  // One run for `megabytes` (at most kMaxBlocks of them); returns when it has
  // ended. Does nothing while a run is going on, so that a run started from
  // a message handled during the progress report is ignored. Progress is
  // reported after every block claimed and released; after each report
  // ProcessMessages runs, so the program stays responsive. A block the system
  // refuses ends the claiming early; every claimed block is then released and
  // the releasing half still reports up to 100. Whatever happens, the blocks
  // are given back, the run is no longer busy and OnAfterDefrag is raised
  // (an exception of a handler is passed on after that).
  void Defrag(std::int64_t megabytes);
  bool Busy() const { return busy_; }
  // The errno of the system's refusal when the last run could not claim a
  // single block of what it was asked for; 0 when it claimed some, or was
  // asked for none.
  int ClaimRefusal() const { return claimRefusal_; }

  // Bytes of physical memory at construction; 0 when unknown.
  std::int64_t TotalMemory() const { return totalMemory_; }
  // Bytes of available physical memory now; 0 when unknown.
  std::int64_t FreeMemory();

  Notify OnBeforeDefrag;
  TOnProgress OnProgress;
  Notify OnAfterDefrag;
  // Lets pending GUI events run; replaceable by tests.
  std::function<void()> ProcessMessages;

 private:
  void Run(std::int64_t blocks);
  int claimRefusal_ = 0;
  void ReportProgress(std::int64_t steps, std::int64_t total);

  std::unique_ptr<MachineSource> memory_;
  std::unique_ptr<BlockAllocator> allocator_;
  std::int64_t totalMemory_ = 0;
  bool busy_ = false;
};

// The progress of `steps` out of `total`, in percent rounded half to even.
std::int32_t DefragProgress(std::int64_t steps, std::int64_t total);

// The megabytes an entry of the optimisation menu asks for: `tag` percent
// (10 to 100) of `totalMB`, truncated; tag 0 is the set amount `defragValue`.
// Any other tag asks for nothing.
std::int64_t DefragAmountMB(int tag, std::int64_t totalMB, std::int64_t defragValue);

}  // namespace kesto
