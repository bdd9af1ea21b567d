// The settings file holds the mail password and the user's choices: it is
// kept private, and a file that cannot be read is never taken for an empty
// one (which the next write would put in its place).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

#include "settings/profile_file.h"
#include "settings/settings_file.h"
#include "support/temp_dir.h"
#include "support/ui_language_pin.h"

namespace kesto {
namespace {

using test::TempDir;

unsigned ModeOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(SettingsPermissions, TheFileIsTheOwnersAlone) {
  struct Case {
    const char* name;
    int existing;  // -1: no file yet
    unsigned after;
  } cases[] = {
      {"a new file", -1, 0600},
      {"a file anyone may read", 0644, 0600},
      {"a file the group may write", 0660, 0600},
      {"a stricter file keeps its mode", 0400, 0400},
      {"the owner's alone already", 0600, 0600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.File("k.ini");
    if (c.existing >= 0) {
      dir.Write("k.ini", "[Kestomon]\nA=1\n");
      ::chmod(path.c_str(), static_cast<mode_t>(c.existing));
    }
    SettingsFile file(path);
    file.Write(settings::FormX, "5");
    file.Close();
    EXPECT_EQ(ModeOf(path), c.after);
    EXPECT_EQ(ModeOf(path + ".tmp"), 0u) << "a temporary file was left behind";
  }
}

TEST(SettingsPermissions, FoldersMadeForTheFileArePrivate) {
  TempDir dir;
  const mode_t oldMask = ::umask(022);  // the usual mask, which leaves 0755 for a plain mkdir
  std::filesystem::create_directory(dir.File("home"));
  ::chmod(dir.File("home").c_str(), 0755);
  SettingsFile file(dir.File("home/.config/kestomon/kestomon.ini"));
  file.Write(settings::FormX, "5");
  file.Close();
  ::umask(oldMask);
  EXPECT_EQ(ModeOf(dir.File("home/.config")), 0700u);
  EXPECT_EQ(ModeOf(dir.File("home/.config/kestomon")), 0700u);
  EXPECT_EQ(ModeOf(dir.File("home")), 0755u) << "a folder that was there is left as it is";
  EXPECT_EQ(ModeOf(dir.File("home/.config/kestomon/kestomon.ini")), 0600u);
}

TEST(SettingsUnreadable, IsNoEmptyFileAndIsNotReplaced) {
  struct Case {
    const char* name;
    bool failsForRoot;
    // Puts the unreadable thing at `path` and gives the path to open.
    std::function<std::string(TempDir&)> make;
  } cases[] = {
      {"a folder in its place", true,
       [](TempDir& dir) {
         std::filesystem::create_directory(dir.File("k.ini"));
         return dir.File("k.ini");
       }},
      {"a FIFO in its place", true,
       [](TempDir& dir) {
         ::mkfifo(dir.File("k.ini").c_str(), 0600);
         return dir.File("k.ini");
       }},
      // Reading this file from its start fails with EIO: page 0 is never mapped.
      {"an I/O error", true, [](TempDir&) { return std::string("/proc/self/mem"); }},
      {"mode 000", false,
       [](TempDir& dir) {
         dir.Write("k.ini", "[Kestomon]\nFormX=7\n");
         ::chmod(dir.File("k.ini").c_str(), 0);
         return dir.File("k.ini");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.failsForRoot && ::geteuid() == 0) {
      std::cout << "row \"" << c.name << "\" left out: root reads a file of mode 000\n";
      continue;
    }
    TempDir dir;
    const std::string path = c.make(dir);
    std::error_code ignored;
    const auto before = std::filesystem::status(path, ignored);
    ProfileFile file(path);
    EXPECT_FALSE(file.Readable());
    EXPECT_EQ(file.ReadString("Kestomon", "FormX", "100"), "100");
    file.WriteString("Kestomon", "FormX", "5");
    EXPECT_THROW(file.Close(), EWriteError);
    const auto after = std::filesystem::status(path, ignored);
    EXPECT_EQ(after.type(), before.type());
    EXPECT_EQ(after.permissions(), before.permissions());
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp", ignored));
  }
}

TEST(SettingsUnreadable, MissingAndEmptyFilesAreReadable) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  TempDir dir;
  EXPECT_TRUE(ProfileFile(dir.File("missing.ini")).Readable());
  EXPECT_TRUE(ProfileFile(dir.Write("empty.ini", "")).Readable());
  EXPECT_EQ(EReadError(dir.File("k.ini")).what(), "ファイル " + dir.File("k.ini") + " は読めません");
}

}  // namespace
}  // namespace kesto
