/*
 * Streams a file's bytes to a callback in 64 KiB chunks, but only when the file is a regular one;
 * a missing name is reported apart from every other kind of trouble.
 */
#include "settings/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kesto {

RegularFileRead ReadRegularFile(const std::string& path,
                                const std::function<void(const char* bytes, std::size_t size)>& take) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? RegularFileRead::missing : RegularFileRead::failed;
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  char chunk[65536];
  while (ok) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    // A read interrupted by a signal is retried rather than failed.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    // Zero bytes marks the end of the file.
    if (n <= 0) break;
    take(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return ok ? RegularFileRead::whole : RegularFileRead::failed;
}

}  // namespace kesto
