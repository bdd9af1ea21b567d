#include "probes/linux/proc_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace kesto::proc {
namespace {

constexpr std::size_t kChunk = 16384;

}  // namespace

ProcTextFile::ProcTextFile(std::string path, std::size_t limit) : path_(std::move(path)), limit_(limit) {}

void ProcTextFile::SetLimit(std::size_t limit) {
  limit_ = limit;
  // A buffer grown under a larger limit would let a read go past this one.
  if (buffer_.size() > limit_) buffer_.resize(limit_);
}

ProcTextFile::~ProcTextFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<std::string_view> ProcTextFile::Read() {
  if (fd_ < 0) fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return std::nullopt;
  // Each read starts where the one before it ended: a read at offset 0 makes
  // the kernel make the table afresh, the following ones carry on with that
  // text (one at any other offset would make it again, up to there), and
  // the read past the end is answered without making anything.
  std::size_t filled = 0;
  bool ok = true;
  while (filled < limit_) {
    // /proc files report no size: grow the buffer as the text comes.
    if (buffer_.size() < filled + kChunk) buffer_.resize(std::min(limit_, std::max(filled + kChunk, 2 * filled)));
    const ssize_t n = ::pread(fd_, buffer_.data() + filled, buffer_.size() - filled, static_cast<off_t>(filled));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    filled += static_cast<std::size_t>(n);
  }
  if (!ok) {
    // Open it afresh next time: the file may have been replaced.
    ::close(fd_);
    fd_ = -1;
    return std::nullopt;
  }
  return std::string_view(buffer_.data(), filled);
}

}  // namespace kesto::proc
