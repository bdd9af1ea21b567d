/*
 * Tests mask matching and the folder search that reports matching files through OnFind, with
 * Execute returning how many it found. The fixture aims the finder at a skin folder inside a
 * temporary folder and looks for *.xml. It collects the path plus the name of each report and
 * clears ProcessMessages before any search.
 */
#include "skinning/find_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "support/temp_dir.h"

namespace kesto {
namespace {

namespace fs = std::filesystem;

TEST(MatchesMask, Table) {
  struct Case {
    const char* name;
    const char* mask;
    bool matches;
  } cases[] = {
      {"default.xml", "*.xml", true},
      {"README.XML", "*.xml", true},  // case is ignored
      {".xml", "*.xml", false},       // a name that is only an extension
      {"skin.xmlx", "*.xml", false},
      {"skin.tar.xml", "*.xml", true},  // split at the last point
      {"skin", "*.xml", false},
      {"abc.txt", "a?c.*", true},
      {"ac.txt", "a?c.*", false},
      {"anything", "*", true},
      {"anything.at.all", "*.*", true},
      {"foo.xml", "f*o.xml", true},  // after a "*" the rest compares from the end
      {"fxx.xml", "f*o.xml", false},
      {"abc.x", "abc.", false},
      {"abc", "abc.", true},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchesMask(c.name, c.mask), c.matches) << c.name << " ~ " << c.mask;
}

struct FindFileFixture : ::testing::Test {
  test::TempDir dir;
  TFindFile finder;
  std::vector<std::string> found;  // Path + FileName of every report

  FindFileFixture() {
    finder.ProcessMessages = nullptr;
    finder.FileMask = {"*.xml"};
    finder.FolderName = dir.Path() + "/skin";
    // The last parameter is the cancel flag. This handler leaves it alone, so the search runs to
    // the end.
    finder.OnFind = [this](const std::string& name, const std::string& path, const fs::directory_entry&, bool&) {
      found.push_back(path + name);
    };
  }
  std::string Skin(const std::string& relative) const { return dir.Path() + "/skin/" + relative; }
};

// The folder starting with a point is skipped and the file named only .xml does not match, so
// three of the six files are reported. The results are sorted because directory iteration order is
// unspecified.
TEST_F(FindFileFixture, FindsSkinsInSubfoldersButNotHiddenOnes) {
  dir.Write("skin/a/a.xml", "<skin/>");
  dir.Write("skin/b/b.xml", "<skin/>");
  dir.Write("skin/readme.xml", "<x/>");
  dir.Write("skin/.hidden/h.xml", "<skin/>");
  dir.Write("skin/a/notes.txt", "");
  dir.Write("skin/.xml", "");
  EXPECT_EQ(finder.Execute(), 3);
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<std::string>{Skin("a/a.xml"), Skin("b/b.xml"), Skin("readme.xml")}));
}

TEST_F(FindFileFixture, WithoutSubfoldersOnlyTheTopLevel) {
  dir.Write("skin/a/a.xml", "");
  dir.Write("skin/top.xml", "");
  finder.IsFindSub = false;
  EXPECT_EQ(finder.Execute(), 1);
  EXPECT_EQ(found, (std::vector<std::string>{Skin("top.xml")}));
}

// A trailing separator on the folder name is accepted. An empty folder name gives -1, while a
// folder that does not exist gives 0.
TEST_F(FindFileFixture, TrailingSeparatorAndEmptyOrMissingFolders) {
  dir.Write("skin/a.xml", "");
  finder.FolderName = dir.Path() + "/skin/";
  EXPECT_EQ(finder.Execute(), 1);
  EXPECT_EQ(found, (std::vector<std::string>{Skin("a.xml")}));
  finder.FolderName = "";
  EXPECT_EQ(finder.Execute(), -1);
  finder.FolderName = dir.Path() + "/no-such-folder";
  EXPECT_EQ(finder.Execute(), 0);
}

// Setting cancel in the first report stops the search of every folder, not just the current one,
// so four files yield one report.
TEST_F(FindFileFixture, CancelStopsTheWholeSearch) {
  for (const char* name : {"a/1.xml", "a/2.xml", "b/3.xml", "c/4.xml"}) dir.Write(std::string("skin/") + name, "");
  finder.OnFind = [this](const std::string& name, const std::string&, const fs::directory_entry&, bool& cancel) {
    found.push_back(name);
    cancel = true;
  };
  EXPECT_EQ(finder.Execute(), 1);
  EXPECT_EQ(found.size(), 1u);
}

// The old file is dated two days back and the cut-off one day back. tmOlder therefore picks only
// the old file, and tmNewer only the file just written.
TEST_F(FindFileFixture, TimeFilter) {
  const std::string old = dir.Write("skin/old.xml", "");
  dir.Write("skin/new.xml", "");
  fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::hours(48));
  finder.CheckedTime = TFindFile::Clock::now() - std::chrono::hours(24);
  finder.CheckTimeIs = TTimeFunc::tmOlder;
  EXPECT_EQ(finder.Execute(), 1);
  EXPECT_EQ(found, (std::vector<std::string>{Skin("old.xml")}));
  found.clear();
  finder.CheckTimeIs = TTimeFunc::tmNewer;
  EXPECT_EQ(finder.Execute(), 1);
  EXPECT_EQ(found, (std::vector<std::string>{Skin("new.xml")}));
}

// The link points back to the skin folder itself. The search must still end, with a.xml counted
// once.
TEST_F(FindFileFixture, LinkBackUpTheTreeEnds) {
  dir.Write("skin/a/a.xml", "");
  fs::create_directory_symlink(dir.Path() + "/skin", dir.Path() + "/skin/a/loop");
  EXPECT_EQ(finder.Execute(), 1);
}

// With no masks every file matches, including one without an extension.
TEST_F(FindFileFixture, EmptyMaskListMatchesEveryFile) {
  dir.Write("skin/x.bmp", "");
  dir.Write("skin/y", "");
  finder.FileMask.clear();
  EXPECT_EQ(finder.Execute(), 2);
}

}  // namespace
}  // namespace kesto
