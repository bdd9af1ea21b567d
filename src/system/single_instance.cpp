#include "system/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace kesto {
namespace {

constexpr const char* kLockName = "/ABEDX_Mutex.lock";
constexpr const char* kSocketName = "kestomon-commands.socket";

// An absolute path from the environment, or empty.
std::string AbsoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value == '/' ? std::string(value) : std::string();
}

// Creates the folders of `folder` that are missing, each with mode 0700.
void MakeFolders(const std::string& folder) {
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) == 0) ::chmod(part.c_str(), 0700);  // past the umask
    if (slash == std::string::npos) return;
  }
}

}  // namespace

bool SingleInstance::MakeFolderPrivate(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;  // missing, no folder, or a link
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
  // Checked and narrowed through the one open folder, so a swap of the name
  // in between changes nothing.
  if (ok && (st.st_mode & 077) != 0) ok = ::fchmod(fd, 0700) == 0;
  ::close(fd);
  return ok;
}

std::string SingleInstance::DefaultLockPath() {
  if (const std::string runtime = AbsoluteVariable("XDG_RUNTIME_DIR"); !runtime.empty()) return runtime + kLockName;
  std::string cache = AbsoluteVariable("XDG_CACHE_HOME");
  if (cache.empty()) {
    const std::string home = AbsoluteVariable("HOME");
    if (home.empty()) return {};
    cache = home + "/.cache";
  }
  const std::string folder = cache + "/kestomon";
  MakeFolders(folder);
  return MakeFolderPrivate(folder) ? folder + kLockName : std::string();
}

SingleInstance::SingleInstance() : path_(DefaultLockPath()) {}
SingleInstance::SingleInstance(std::string lockPath) : path_(std::move(lockPath)) {}
SingleInstance::~SingleInstance() { Release(); }

bool SingleInstance::Acquire() {
  if (fd_ >= 0) return true;
  if (path_.empty()) return true;  // no place for a lock: better two gadgets than none
  // A link under the lock's name is not followed.
  const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) return true;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

std::string SingleInstance::CommandSocketPath() const {
  const auto slash = path_.rfind('/');
  return slash == std::string::npos ? std::string() : path_.substr(0, slash + 1) + kSocketName;
}

bool SingleInstance::HeldElsewhere() const {
  if (fd_ >= 0 || path_.empty()) return false;
  const int fd = ::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;  // no lock file: nobody has ever held it here
  const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);  // drops the shared lock, if it was had
  return held;
}

void SingleInstance::Release() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace kesto
