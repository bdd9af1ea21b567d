// Where the single-instance lock lives when the session has no runtime folder,
// and that the lock excludes a second holder.
#include "system/single_instance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace kesto {
namespace {

using test::TempDir;

using ScopedVariable = test::ScopedEnv;

// lstat does not follow a link, so for a link this reports the link's own mode. The mask keeps the
// permission bits and the set-id and sticky bits.
unsigned ModeOf(const std::string& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st.st_mode & 07777;
}

// Each row sets the three variables, optionally prepares the folder, then compares DefaultLockPath
// with the expected path. An empty expected path means no lock path is given at all.
TEST(SingleInstanceLockPath, RuntimeFolderElseAPrivateFolderOfTheUser) {
  struct Case {
    const char* name;
    std::optional<std::string> runtime, cache, home;  // relative to the test's folder unless absolute
    // Runs after the variables are set and before the path is asked for, so it shapes what
    // DefaultLockPath finds on disk.
    std::function<void(const TempDir&)> prepare;
    const char* expected;  // relative to the test's folder; "" for no lock
    // Only root can chown a folder to user 65534, so such rows are skipped for other users instead
    // of failing.
    bool needsRoot = false;
  } cases[] = {
      {"the runtime folder", "/run/user/1000", "cache", "home", nullptr, "/run/user/1000/ABEDX_Mutex.lock"},
      {"the cache folder, made", std::nullopt, "cache", "home", nullptr, "cache/kestomon/ABEDX_Mutex.lock"},
      {"a relative runtime folder counts for none", "run", "cache", "home", nullptr, "cache/kestomon/ABEDX_Mutex.lock"},
      {"~/.cache without XDG_CACHE_HOME", std::nullopt, std::nullopt, "home", nullptr,
       "home/.cache/kestomon/ABEDX_Mutex.lock"},
      {"no home at all", std::nullopt, std::nullopt, std::nullopt, nullptr, ""},
      {"an open folder of ours is narrowed", std::nullopt, "cache", "home",
       [](const TempDir& dir) {
         std::filesystem::create_directories(dir.File("cache/kestomon"));
         ::chmod(dir.File("cache/kestomon").c_str(), 0777);
       },
       "cache/kestomon/ABEDX_Mutex.lock"},
      {"a link planted in the folder's place", std::nullopt, "cache", "home",
       [](const TempDir& dir) {
         std::filesystem::create_directories(dir.File("cache"));
         std::filesystem::create_directories(dir.File("elsewhere"));
         std::filesystem::create_directory_symlink(dir.File("elsewhere"), dir.File("cache/kestomon"));
       },
       ""},
      {"a file in the folder's place", std::nullopt, "cache", "home",
       [](const TempDir& dir) { dir.Write("cache/kestomon", ""); }, ""},
      {"a folder of another user", std::nullopt, "cache", "home",
       [](const TempDir& dir) {
         std::filesystem::create_directories(dir.File("cache/kestomon"));
         ::chmod(dir.File("cache/kestomon").c_str(), 0700);
         EXPECT_EQ(::chown(dir.File("cache/kestomon").c_str(), 65534, 65534), 0);
       },
       "", true},
  };
  // Each row gets a fresh temporary folder and fresh variables, so one row's folders never reach
  // the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsRoot && ::geteuid() != 0) {
      std::cout << "row \"" << c.name << "\" left out: only root can give a folder to another user\n";
      continue;
    }
    TempDir dir;
    const auto at = [&](const std::optional<std::string>& value) -> std::optional<std::string> {
      // Unset, empty and absolute values pass as they stand. "run" also passes unchanged, so
      // XDG_RUNTIME_DIR holds a relative path, which must be ignored.
      if (!value || value->empty() || value->front() == '/' || *value == "run") return value;
      return dir.File(*value);
    };
    // Each scoped variable is put back when the iteration ends.
    ScopedVariable runtime("XDG_RUNTIME_DIR", at(c.runtime));
    ScopedVariable cache("XDG_CACHE_HOME", at(c.cache));
    ScopedVariable home("HOME", at(c.home));
    if (c.prepare) c.prepare(dir);
    // "" stays empty and an absolute path stays as written; anything else is placed under the
    // test's folder. For example, "cache/kestomon/ABEDX_Mutex.lock" becomes that path inside dir.
    const std::string expected =
        *c.expected == '\0' || *c.expected == '/' ? std::string(c.expected) : dir.File(c.expected);
    const std::string path = SingleInstance::DefaultLockPath();
    EXPECT_EQ(path, expected);
    // Only folders inside the test's folder are checked. The folder made at 0777 in the "narrowed"
    // row must come out at 0700.
    if (!path.empty() && path.rfind(dir.Path(), 0) == 0) {
      const std::string folder = std::filesystem::path(path).parent_path().string();
      EXPECT_EQ(ModeOf(folder), 0700u);
    }
  }
}

TEST(SingleInstanceLockPath, FoldersMadeForTheLockArePrivate) {
  TempDir dir;
  ScopedVariable runtime("XDG_RUNTIME_DIR", std::nullopt);
  ScopedVariable cache("XDG_CACHE_HOME", std::nullopt);
  ScopedVariable home("HOME", dir.File("home"));
  // Under umask 022 a plain mkdir would give 0755, so a 0700 result shows the folders are made
  // private on purpose. The mask is restored right after the call.
  const mode_t oldMask = ::umask(022);
  std::filesystem::create_directory(dir.File("home"));
  ::chmod(dir.File("home").c_str(), 0755);
  const std::string path = SingleInstance::DefaultLockPath();
  ::umask(oldMask);
  EXPECT_EQ(path, dir.File("home/.cache/kestomon/ABEDX_Mutex.lock"));
  EXPECT_EQ(ModeOf(dir.File("home/.cache")), 0700u);
  EXPECT_EQ(ModeOf(dir.File("home/.cache/kestomon")), 0700u);
  EXPECT_EQ(ModeOf(dir.File("home")), 0755u) << "a folder that was there is left as it is";
}

TEST(SingleInstanceLock, OneHolderAtATime) {
  TempDir dir;
  SingleInstance first(dir.File("lock"));
  SingleInstance second(dir.File("lock"));
  // HeldElsewhere only probes; before any Acquire there is no lock file to find held.
  EXPECT_FALSE(second.HeldElsewhere()) << "no lock file yet";
  EXPECT_TRUE(first.Acquire());
  EXPECT_FALSE(second.Acquire());
  EXPECT_TRUE(second.HeldElsewhere());
  EXPECT_TRUE(second.HeldElsewhere()) << "asking takes nothing";
  EXPECT_FALSE(first.HeldElsewhere()) << "held here, not elsewhere";
  first.Release();
  EXPECT_FALSE(second.HeldElsewhere());
  EXPECT_TRUE(second.Acquire());
  // The socket sits in the lock's folder under a fixed name.
  EXPECT_EQ(second.CommandSocketPath(), dir.File("kestomon-commands.socket")) << "beside the lock";
}

TEST(SingleInstanceLock, ALinkUnderTheLocksNameIsNotFollowed) {
  TempDir dir;
  std::filesystem::create_symlink(dir.File("target"), dir.File("lock"));
  SingleInstance instance(dir.File("lock"));
  // Even when the lock path is a link, starting must succeed, and nothing may be written where the
  // link points.
  EXPECT_TRUE(instance.Acquire()) << "no lock is no reason not to start";
  EXPECT_FALSE(std::filesystem::exists(dir.File("target"))) << "a file was created through the link";
}

}  // namespace
}  // namespace kesto
