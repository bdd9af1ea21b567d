#pragma once
// One running gadget per user. The lock is a file lock, which the kernel drops
// when the process dies, so a killed instance never blocks the next start.
#include <string>

namespace kesto {

class SingleInstance {
 public:
  // The lock file lives in $XDG_RUNTIME_DIR (else /tmp, with the user id in its name).
  SingleInstance();
  explicit SingleInstance(std::string lockPath);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True when this process now holds the lock; false when another one does.
  bool Acquire();
  void Release();

  const std::string& LockPath() const { return path_; }

 private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace kesto
