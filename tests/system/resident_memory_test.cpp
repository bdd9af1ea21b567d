// Giving back unused pages in this very process: what is released comes back
// unchanged from its file, and what exists only in memory is never released.
#include "system/linux/resident_memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace kesto {
namespace {

constexpr std::size_t kBytes = 64 * 1024;

// The resident KiB of the mapping that starts at `address`, from this process's smaps.
long ResidentKiB(const void* address) {
  char start[32];
  std::snprintf(start, sizeof start, "%lx-", reinterpret_cast<unsigned long>(address));
  std::istringstream smaps(test::ReadFile("/proc/self/smaps"));
  bool inBlock = false;
  for (std::string line; std::getline(smaps, line);) {
    if (line.rfind(start, 0) == 0) inBlock = true;
    if (inBlock && line.rfind("Rss:", 0) == 0) return std::stol(line.substr(4));
  }
  return -1;
}

struct MappedFile : ::testing::Test {
  test::TempDir dir;
  std::string content = std::string(kBytes, '\0');
  int fd = -1;

  MappedFile() {
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>('a' + i % 26);
    fd = ::open(dir.Write("pages.bin", content).c_str(), O_RDONLY | O_CLOEXEC);
  }
  ~MappedFile() override { ::close(fd); }

  char* Map(int protection) {
    void* address = ::mmap(nullptr, kBytes, protection, MAP_PRIVATE, fd, 0);
    return address == MAP_FAILED ? nullptr : static_cast<char*>(address);
  }
  static void Touch(const char* pages) {
    volatile char sum = 0;
    for (std::size_t i = 0; i < kBytes; i += 4096) sum = static_cast<char>(sum + pages[i]);
  }
};

TEST_F(MappedFile, ReleasedPagesComeBackFromTheFile) {
  char* pages = Map(PROT_READ);
  ASSERT_NE(pages, nullptr);
  Touch(pages);
  ASSERT_EQ(ResidentKiB(pages), static_cast<long>(kBytes / 1024));

  EXPECT_GE(ReleaseUnusedPages(), kBytes / 1024);
  EXPECT_EQ(ResidentKiB(pages), 0);
  EXPECT_EQ(std::memcmp(pages, content.data(), kBytes), 0);
  ::munmap(pages, kBytes);
}

TEST_F(MappedFile, PagesWrittenInMemoryStayAsWritten) {
  // What the dynamic linker does to a library's relocated data: write, then
  // make it read-only. The written pages exist nowhere else.
  char* pages = Map(PROT_READ | PROT_WRITE);
  ASSERT_NE(pages, nullptr);
  std::memset(pages, 'Z', 4096);
  ASSERT_EQ(::mprotect(pages, kBytes, PROT_READ), 0);
  Touch(pages);

  ReleaseUnusedPages();
  EXPECT_EQ(std::string(pages, 4096), std::string(4096, 'Z'));
  EXPECT_EQ(std::memcmp(pages + 4096, content.data() + 4096, kBytes - 4096), 0);
  EXPECT_EQ(ResidentKiB(pages), static_cast<long>(kBytes / 1024));
  ::munmap(pages, kBytes);
}

TEST(ReleaseUnusedPages, AnUnreadableTableReleasesNothing) { EXPECT_EQ(ReleaseUnusedPages("/nonexistent/smaps"), 0u); }

}  // namespace
}  // namespace kesto
