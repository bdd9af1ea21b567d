/*
 * These tests pin down ProfileFile, the reader and writer of the INI-style settings file. Reading
 * ignores case in section and key names, trims blanks, strips one pair of matching quotes, caps
 * values at 2047 characters, and falls back to defaults. Writing changes only the keys that are
 * written or deleted and keeps every other byte. Values are stored so that they read back
 * unchanged. The changes reach disk at Close, which throws EWriteError naming the file when it
 * cannot write. Close replaces the file with a new one that keeps the old mode. It reuses a
 * leftover "<path>.tmp" and leaves no temporary behind, even when writers overlap. The last test
 * checks where SettingsPathFor places the file.
 */
#include "settings/profile_file.h"
#include "settings/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"
#include "support/ui_language_pin.h"

namespace kesto {
namespace {

using test::TempDir;

// Sorted names of everything in the folder. Tests use it to show that a write leaves only the
// settings file, with no temporary beside it.
std::vector<std::string> FileNames(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ProfileFileRead, ValueRules) {
  TempDir dir;
  // [Other] comes first and also holds Key, so a lookup in kestomon must not fall into it. The
  // header is lowercase while the lookups say "Kestomon".
  const std::string path = dir.Write("k.ini",
                                     "[Other]\nKey=other\n"
                                     "[kestomon]\n"
                                     "  Plain =  spaced value  \n"
                                     "Quoted=\"  in quotes  \"\n"
                                     "Single='x'\n"
                                     "Half=\"open\n"
                                     "Mixed=\"a'\n"
                                     "Empty=\n"
                                     "Dup=first\n"
                                     "dup=second\n"
                                     "NoEquals\n"
                                     "Eq=a=b\n");
  const ProfileFile file(path);
  struct Case {
    const char* key;
    const char* expected;
  } cases[] = {
      {"Plain", "spaced value"},    // trimmed, key compared without its blanks
      {"PLAIN", "spaced value"},    // key case-insensitive
      {"Quoted", "  in quotes  "},  // one pair of quotes removed, inside kept
      {"Single", "x"},
      {"Half", "\"open"},
      {"Mixed", "\"a'"},
      {"Empty", ""},
      {"Dup", "first"},  // the first of two equal keys wins
      {"Eq", "a=b"},
      {"Missing", "default"},
      {"NoEquals", "default"},
  };
  // Only the first '=' splits a line, so "Eq=a=b" gives "a=b". A line with no '=' is no key. An
  // unpaired quote ("Half") or mismatched quotes ("Mixed") are kept as they are.
  for (const Case& c : cases) EXPECT_EQ(file.ReadString("Kestomon", c.key, "default"), c.expected) << c.key;
  EXPECT_EQ(file.ReadString("Nowhere", "Key", "d"), "d");
  // Section names ignore case as well.
  EXPECT_EQ(file.ReadString("OTHER", "key", "d"), "other");
}

TEST(ProfileFileRead, LongValueIsCutTo2047Characters) {
  TempDir dir;
  const std::string value(2100, 'v');
  const ProfileFile file(dir.Write("k.ini", "[Kestomon]\nLong=" + value + "\n"));
  // The 2100 'v's read back as only the first 2047.
  EXPECT_EQ(file.ReadString("Kestomon", "Long", ""), value.substr(0, 2047));
}

TEST(ProfileFileRead, MissingFileGivesDefaults) {
  TempDir dir;
  const ProfileFile file(dir.File("absent.ini"));
  EXPECT_EQ(file.ReadString("Kestomon", "Key", "fallback"), "fallback");
}

TEST(ProfileFileWrite, CreatesTheFileOnFirstWrite) {
  TempDir dir;
  ProfileFile file(dir.File("new.ini"));
  file.WriteString("Kestomon", "FormX", "100");
  file.WriteString("Kestomon", "FormY", "-5");
  file.Close();
  // A new file gets the section header, then the keys in the order written, with LF line ends.
  EXPECT_EQ(dir.Read("new.ini"), "[Kestomon]\nFormX=100\nFormY=-5\n");
}

TEST(ProfileFileWrite, NoWriteNoFile) {
  TempDir dir;
  ProfileFile file(dir.File("untouched.ini"));
  file.Close();
  struct stat st {};
  // stat failing shows that Close with nothing written created no file.
  EXPECT_NE(::stat(dir.File("untouched.ini").c_str(), &st), 0);
}

// Writing keys back must keep every other line of an odd file byte for byte.
TEST(ProfileFileWrite, KeepsEverythingElseOfOddFiles) {
  // These are ten bytes, including a NUL, 0xff and a stray '='. The explicit length keeps the NUL,
  // which a plain C string would cut off.
  const std::string junk("\x01\xff\xfe\x00zz=\x80\x81", 10);
  const std::string bigLine(1 << 20, 'q');
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  } cases[] = {
      {"LF", "; comment\n[Kestomon]\nFormX=1\nOther=keep\n\n[Next]\nFormX=9\n",
       "; comment\n[Kestomon]\nFormX=250\nOther=keep\nFormY=7\n\n[Next]\nFormX=9\n"},
      {"CRLF", "[Kestomon]\r\nFormX=1\r\nOther=keep\r\n", "[Kestomon]\r\nFormX=250\r\nOther=keep\r\nFormY=7\r\n"},
      {"no final line end", "[Kestomon]\nOther=keep", "[Kestomon]\nOther=keep\nFormX=250\nFormY=7\n"},
      {"duplicate keys", "[Kestomon]\nFormX=1\nFormX=2\n", "[Kestomon]\nFormX=250\nFormX=2\nFormY=7\n"},
      {"no section header", "FormX=1\nloose line\n", "FormX=1\nloose line\n[Kestomon]\nFormX=250\nFormY=7\n"},
      {"binary junk", "[Kestomon]\n" + junk + "\nOther=keep\n",
       "[Kestomon]\n" + junk + "\nOther=keep\nFormX=250\nFormY=7\n"},
      {"1 MB line", "[Kestomon]\nBig=" + bigLine + "\nOther=keep\n",
       "[Kestomon]\nBig=" + bigLine + "\nOther=keep\nFormX=250\nFormY=7\n"},
  };
  // New keys go at the end of the Kestomon section, before the blank line that precedes [Next].
  // Only the first copy of a key is changed in place. New lines take CRLF when the file uses it. A
  // missing final line end is added. With no header at all, a section is appended at the end.
  for (const Case& c : cases) {
    TempDir dir;
    const std::string path = dir.Write("k.ini", c.before);
    {
      ProfileFile file(path);
      file.WriteString("Kestomon", "FormX", "250");
      file.WriteString("Kestomon", "FormY", "7");
      file.Close();
    }
    EXPECT_EQ(dir.Read("k.ini"), c.after) << c.name;
    const ProfileFile again(path);
    // Reading back confirms that the changed first copy is the one a reader sees.
    EXPECT_EQ(again.ReadString("Kestomon", "FormX", ""), "250") << c.name;
  }
}

// A deleted key is gone for every reader: no second copy shows through, and
// every other line stays byte for byte.
TEST(ProfileFileWrite, DeletedKeyIsGoneWithEveryCopy) {
  const struct {
    const char* name;
    const char* before;
    const char* after;
  } cases[] = {
      {"one line", "[Kestomon]\nMailUser=a\nMailPass=x\nMailPort=110\n", "[Kestomon]\nMailUser=a\nMailPort=110\n"},
      {"copies, any case",
       "[Kestomon]\r\nMailPass=x\r\nmailpass = y\r\n[Other]\r\nMailPass=z\r\n[kestomon]\r\nMailPass=w",
       "[Kestomon]\r\n[Other]\r\nMailPass=z\r\n[kestomon]\r\n"},
      {"not there", "; MailPass=x\n[Kestomon]\nMailUser=a\n", "; MailPass=x\n[Kestomon]\nMailUser=a\n"},
  };
  // Every copy goes: "MailPass" and "mailpass = y" in both the "Kestomon" and "kestomon" sections,
  // including an unterminated last line. [Other]'s MailPass, the section headers and a comment
  // that mentions the key all stay.
  for (const auto& c : cases) {
    TempDir dir;
    const std::string path = dir.Write("k.ini", c.before);
    ProfileFile file(path);
    file.DeleteKey("Kestomon", "MailPass");
    file.Close();
    EXPECT_EQ(dir.Read("k.ini"), c.after) << c.name;
    EXPECT_EQ(ProfileFile(path).ReadString("Kestomon", "MailPass", "<none>"), "<none>") << c.name;
  }
}

// Values that reading would change are stored so that they read back unchanged.
TEST(ProfileFileWrite, ValuesReadBackAsWritten) {
  // Reading would trim or unquote each of these: outer blanks, quotes, a lone quote, an empty
  // string, a trailing tab. Only the read-back is checked, not how the value is stored.
  const char* values[] = {"plain", "  outer blanks  ", "\"quoted\"", "'single'", "\"", "", "a\"b", "tab\t"};
  for (const char* value : values) {
    TempDir dir;
    ProfileFile file(dir.File("k.ini"));
    file.WriteString("Kestomon", "Value", value);
    file.Close();
    EXPECT_EQ(ProfileFile(dir.File("k.ini")).ReadString("Kestomon", "Value", "?"), value) << value;
  }
}

TEST(ProfileFileWrite, LineBreaksInAValueDoNotSplitTheFile) {
  TempDir dir;
  ProfileFile file(dir.File("k.ini"));
  file.WriteString("Kestomon", "Value", "two\nlines");
  file.WriteString("Kestomon", "Next", "n");
  file.Close();
  const ProfileFile again(dir.File("k.ini"));
  // The line break is read back as a space and does not start a new line, so the Next key still
  // reads "n".
  EXPECT_EQ(again.ReadString("Kestomon", "Value", ""), "two lines");
  EXPECT_EQ(again.ReadString("Kestomon", "Next", ""), "n");
}

TEST(ProfileFileWrite, FailureNamesTheFile) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  if (::geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
  TempDir dir;
  ::chmod(dir.Path().c_str(), 0500);
  ProfileFile file(dir.File("k.ini"));
  file.WriteString("Kestomon", "FormX", "1");
  try {
    file.Close();
    FAIL() << "no error";
  } catch (const EWriteError& error) {
    // The message is the full path followed by the pinned Japanese text.
    EXPECT_EQ(std::string(error.what()), dir.File("k.ini") + " に書き込めません");
  }
}

TEST(ProfileFileWrite, FailureInAMissingFolderNamesTheFile) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  TempDir dir;
  // ProfileFile does not create the missing folders here, so Close throws instead of writing.
  const std::string path = dir.File("no/such/folder/k.ini");
  ProfileFile file(path);
  file.WriteString("Kestomon", "FormX", "1");
  try {
    file.Close();
    FAIL() << "no error";
  } catch (const EWriteError& error) {
    EXPECT_EQ(std::string(error.what()), path + " に書き込めません");
  }
}

TEST(ProfileFileWrite, ReplacesTheFileAndKeepsItsMode) {
  TempDir dir;
  const std::string path = dir.Write("k.ini", "[Kestomon]\nA=1\n");
  ::chmod(path.c_str(), 0600);
  struct stat before {};
  ::stat(path.c_str(), &before);
  ProfileFile file(path);
  file.WriteString("Kestomon", "A", "2");
  file.Close();
  struct stat after {};
  ::stat(path.c_str(), &after);
  // A new inode shows that the file was replaced rather than rewritten in place. The 0600 mode
  // carries over to the new file.
  EXPECT_NE(before.st_ino, after.st_ino) << "written in place instead of replaced";
  EXPECT_EQ(after.st_mode & 0777, 0600u);
  EXPECT_EQ(FileNames(dir), std::vector<std::string>{"k.ini"}) << "a temporary file was left behind";
}

TEST(ProfileFileWrite, TheTemporaryFileOfAWriteCutShortIsReusedAndRenamedAway) {
  TempDir dir;
  const std::string path = dir.Write("k.ini", "[Kestomon]\nA=1\n");
  // What a writer killed halfway leaves: longer than the next text, and junk.
  dir.Write("k.ini.tmp", std::string(100000, 'x'));
  ProfileFile file(path);
  file.WriteString("Kestomon", "A", "2");
  file.Close();
  EXPECT_EQ(test::ReadFile(path), "[Kestomon]\nA=2\n");
  EXPECT_EQ(FileNames(dir), std::vector<std::string>{"k.ini"});
}

// Writers that overlap (threads here; processes take the same turns) share
// the one temporary file: a reader meanwhile sees only whole texts, and none
// of the writes fails or leaves anything behind.
TEST(ProfileFileWrite, OverlappingWritersNeverTearTheFile) {
  // Four writers each write 25 times, while one reader loops until all of them have finished.
  constexpr int kWriters = 4;
  constexpr int kWritesEach = 25;
  TempDir dir;
  const std::string path = dir.File("k.ini");
  // Each writer fills the body with its own letter, so any mix of two writers' texts is absent
  // from `whole`.
  const auto textOf = [](int writer) {
    return "[Kestomon]\nBody=" + std::string(200000, static_cast<char>('a' + writer)) + "\n";
  };
  std::set<std::string> whole;
  for (int writer = 0; writer < kWriters; ++writer) whole.insert(textOf(writer));
  // The file starts out whole, so the reader's first reads are not counted as torn just because no
  // file exists yet.
  dir.Write("k.ini", textOf(0));

  std::atomic<int> failedWrites = 0;
  std::atomic<bool> writing = true;
  int tornReads = 0;
  int reads = 0;
  std::thread reader([&] {
    while (writing) {
      ++reads;
      if (whole.count(test::ReadFile(path)) == 0) ++tornReads;
    }
  });
  std::vector<std::thread> writers;
  for (int writer = 0; writer < kWriters; ++writer) {
    writers.emplace_back([&, writer] {
      // "[Kestomon]\nBody=" is 10+1+5 = 16 characters, so the body is the 200000 letters alone,
      // and the written file equals textOf(writer).
      const std::string body = textOf(writer).substr(16, 200000);
      for (int round = 0; round < kWritesEach; ++round) {
        try {
          ProfileFile file(path);
          file.WriteString("Kestomon", "Body", body);
          file.Close();
        } catch (const EWriteError&) {
          // A failure is counted instead of escaping the thread, so every thread finishes and the
          // count can be checked.
          ++failedWrites;
        }
      }
    });
  }
  for (std::thread& writer : writers) writer.join();
  // The flag is cleared only after all writers have joined, so the reader covers the whole run.
  writing = false;
  reader.join();

  EXPECT_EQ(failedWrites, 0);
  EXPECT_EQ(tornReads, 0) << "of " << reads << " reads";
  EXPECT_EQ(whole.count(test::ReadFile(path)), 1u);
  EXPECT_EQ(FileNames(dir), std::vector<std::string>{"k.ini"});
}

}  // namespace
}  // namespace kesto

namespace kesto {
namespace {

TEST(SettingsLocation, BesideTheProgramUnlessInstalled) {
  test::TempDir dir;
  // The folder holds no share/kestomon, so the settings sit beside the program with ".ini"
  // appended.
  const std::string portable = dir.Write("portable/kestomon", "");
  EXPECT_EQ(SettingsPathFor(portable), portable + ".ini");
  const std::string installed = dir.Write("usr/bin/kestomon", "");
  // A share/kestomon folder beside bin makes the program count as installed, so its settings go
  // under XDG_CONFIG_HOME.
  std::filesystem::create_directories(dir.File("usr/share/kestomon/skin"));
  ::setenv("XDG_CONFIG_HOME", dir.File("config").c_str(), 1);
  // EXPECT_EQ does not return on failure, so the unsetenv below always runs.
  EXPECT_EQ(SettingsPathFor(installed), dir.File("config") + "/kestomon/kestomon.ini");
  ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace kesto
