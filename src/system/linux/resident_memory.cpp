#include "system/linux/resident_memory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdlib>
#include <optional>
#include <string_view>

#include "probes/linux/proc_file.h"
#include "system/linux/file_mappings.h"

namespace kesto {

void ShareOneMallocArena() {
  const char* tunables = std::getenv("GLIBC_TUNABLES");
  const bool userChose =
      std::getenv("MALLOC_ARENA_MAX") != nullptr ||
      (tunables != nullptr && std::string_view(tunables).find("arena_max") != std::string_view::npos);
  if (!userChose) ::mallopt(M_ARENA_MAX, 1);
}

std::uint64_t ReleaseUnusedPages(const std::string& smapsPath) {
  std::uint64_t releasedKiB = 0;
  {
    // The text (some hundred KiB) is gone again before the heap is trimmed.
    proc::ProcTextFile smaps(smapsPath);
    const std::optional<std::string_view> text = smaps.Read();
    if (text) {
      for (const MappedRange& range : PristineFileMappings(*text)) {
        // Only the page table entries go: the pages stay in the page cache.
        if (::madvise(reinterpret_cast<void*>(range.begin), range.end - range.begin, MADV_DONTNEED) == 0)
          releasedKiB += range.residentKiB;
      }
    }
  }
  ::malloc_trim(0);
  return releasedKiB;
}

}  // namespace kesto
