#include "system/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>

namespace kesto {
namespace {
std::string DefaultLockPath() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/')
    return std::string(runtime) + "/ABEDX_Mutex.lock";
  return "/tmp/ABEDX_Mutex-" + std::to_string(::getuid()) + ".lock";
}
}  // namespace

SingleInstance::SingleInstance() : path_(DefaultLockPath()) {}
SingleInstance::SingleInstance(std::string lockPath) : path_(std::move(lockPath)) {}
SingleInstance::~SingleInstance() { Release(); }

bool SingleInstance::Acquire() {
  if (fd_ >= 0) return true;
  const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return true;  // no place for a lock: better two gadgets than none
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

void SingleInstance::Release() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace kesto
