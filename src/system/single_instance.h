#pragma once
// One running gadget per user. The lock is a file lock, which the kernel drops
// when the process dies, so a killed instance never blocks the next start.
#include <string>

namespace kesto {

class SingleInstance {
 public:
  // The lock file lives in $XDG_RUNTIME_DIR, else in a private folder of the
  // user's (see DefaultLockPath).
  SingleInstance();
  explicit SingleInstance(std::string lockPath);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True when this process now holds the lock; false when another one does.
  bool Acquire();
  void Release();

  // True while this process holds the lock (Acquire() also says yes when
  // there is no place for one, without holding anything).
  bool Held() const { return fd_ >= 0; }
  const std::string& LockPath() const { return path_; }
  // Where the gadget that holds the lock takes commands from other processes:
  // a socket beside the lock; empty when there is no lock.
  std::string CommandSocketPath() const;
  // True when another process holds the lock now. Asked with a shared lock
  // that is dropped at once, so nothing is created and nothing stays held.
  bool HeldElsewhere() const;

  // $XDG_RUNTIME_DIR/ABEDX_Mutex.lock when that is an absolute path; else
  // the same name in $XDG_CACHE_HOME/kestomon (~/.cache/kestomon), a folder
  // made 0700 and used only when it is a real folder (no link) of this user
  // that nobody else may enter. Not a fixed name in the shared /tmp, which
  // another user could take first or plant a link under. Empty when no
  // such folder can be had (the gadget then starts without a lock).
  static std::string DefaultLockPath();

  // True when `folder` is a folder (not a link to one) owned by this user;
  // a wider mode than 0700 is narrowed to it.
  static bool MakeFolderPrivate(const std::string& folder);

 private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace kesto
