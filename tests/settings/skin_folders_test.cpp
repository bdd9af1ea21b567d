// Finding the skins from the build tree and from an install prefix, and the
// skin setting's two forms.
#include "settings/skin_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace kesto {
namespace {

// Each test gets its own temporary folder. Make creates a path inside it, parents included, and
// returns the same string that dir.File gives, so expected values are built just as the arguments
// are.
struct SkinFolderTest : ::testing::Test {
  test::TempDir dir;
  std::string Make(const std::string& folder) {
    std::filesystem::create_directories(dir.File(folder));
    return dir.File(folder);
  }
};

// The shipped folder depends on which folders exist: the skin folder beside the program when it is
// there, share/kestomon/skin under the parent prefix when that is there, and otherwise the folder
// beside the program, even though it is missing.
TEST_F(SkinFolderTest, TheShippedFolderInTheBuildTreeAndUnderAnInstallPrefix) {
  // Build tree: bin/kestomon beside bin/skin.
  Make("build/bin/skin/default");
  EXPECT_EQ(ShippedSkinFolder(dir.File("build/bin/")), dir.File("build/bin/skin/"));
  // The program folder gives the same result with or without its trailing separator, and the
  // result ends in a separator.
  EXPECT_EQ(ShippedSkinFolder(dir.File("build/bin")), dir.File("build/bin/skin/")) << "with or without the slash";

  // Install prefix: prefix/bin/kestomon with prefix/share/kestomon/skin.
  Make("usr/bin");
  Make("usr/share/kestomon/skin/default");
  EXPECT_EQ(ShippedSkinFolder(dir.File("usr/bin/")), dir.File("usr/share/kestomon/skin/"));

  // Neither: the folder beside the program, as before.
  Make("bare");
  EXPECT_EQ(ShippedSkinFolder(dir.File("bare/")), dir.File("bare/skin/"));
}

TEST_F(SkinFolderTest, TheUsersFolderFollowsXdgDataHome) {
  // Both variables are saved here and set back at the end because setenv changes them for the
  // whole process. A variable that was unset is saved as empty text.
  const std::string oldData = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("HOME", "/home/alice", 1);
  // An absolute XDG_DATA_HOME, with or without a trailing slash, gives kestomon/skin under it. An
  // empty or relative value falls back to .local/share under HOME.
  struct Row {
    const char* xdg;
    const char* folder;
  } const rows[] = {
      {"/data", "/data/kestomon/skin/"},
      {"/data/", "/data/kestomon/skin/"},
      {"", "/home/alice/.local/share/kestomon/skin/"},
      {"relative", "/home/alice/.local/share/kestomon/skin/"},
  };
  for (const Row& row : rows) {
    ::setenv("XDG_DATA_HOME", row.xdg, 1);
    EXPECT_EQ(UserSkinFolder(), row.folder) << "XDG_DATA_HOME='" << row.xdg << "'";
  }
  // With a prefix layout on disk, SkinFolders lists the shipped folder first and the user's folder
  // from XDG_DATA_HOME second.
  Make("usr/bin");
  Make("usr/share/kestomon/skin");
  ::setenv("XDG_DATA_HOME", "/data", 1);
  EXPECT_EQ(kesto::SkinFolders(dir.File("usr/bin/")),
            (std::vector<std::string>{dir.File("usr/share/kestomon/skin/"), "/data/kestomon/skin/"}));
  ::setenv("XDG_DATA_HOME", oldData.c_str(), 1);
  ::setenv("HOME", oldHome.c_str(), 1);
}

// Where the program looks, in the order it looks, whether the folders exist
// or not: what it says when it finds no skin.
TEST_F(SkinFolderTest, TheFoldersSearchedInOrderAndWhetherTheyHoldASkin) {
  // Points the user's folder into the temporary folder for the rest of this test.
  const test::ScopedEnv data("XDG_DATA_HOME", dir.File("data"));
  // None of these folders exist in this test, yet all three are listed: beside the program, under
  // the prefix, then the user's. Unlike ShippedSkinFolder, this list does not depend on what
  // exists.
  const std::vector<std::string> searched = SkinSearchFolders(dir.File("usr/bin/"));
  EXPECT_EQ(searched, (std::vector<std::string>{dir.File("usr/bin/skin/"), dir.File("usr/share/kestomon/skin/"),
                                                dir.File("data/kestomon/skin/")}));
  EXPECT_EQ(searched, SkinSearchFolders(dir.File("usr/bin"))) << "with or without the slash";

  // A folder counts as holding a skin when an .xml file lies in a subfolder, at any depth shown
  // here. A missing folder does not count, and neither does one with pictures only.
  struct Row {
    const char* name;
    std::vector<std::string> files;
    bool hasSkin;
  } const rows[] = {
      {"missing folder", {}, false},
      {"folder with pictures only", {"default/0.bmp"}, false},
      {"a skin in its own folder", {"default/default.xml"}, true},
      {"a skin deeper down", {"a/b/c/c.xml"}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const test::TempDir skins;
    // Every file gets the same content, so only the names and depths decide the answer.
    for (const std::string& file : row.files) skins.Write(file, "<skin/>");
    EXPECT_EQ(FolderHasSkin(skins.Path() + "/"), row.hasSkin);
  }
  Make("link-loop");
  // The link points at its own parent, so following it would recurse without end. The expectation
  // is that the search stops and reports no skin.
  std::filesystem::create_directory_symlink(dir.File("link-loop"), dir.File("link-loop/self"));
  EXPECT_FALSE(FolderHasSkin(dir.File("link-loop/"))) << "a loop of links ends the search";
}

// The searched folders are listed one per line, indented two spaces, in the order given. The
// message then names the second argument as the place to put a skin.
TEST(NoSkinMessage, NamesEveryFolderInOrderAndWhatToDo) {
  EXPECT_EQ(NoSkinMessage({"/opt/k/bin/skin/", "/opt/k/share/kestomon/skin/", "/home/a/.local/share/kestomon/skin/"},
                          "/home/a/.local/share/kestomon/skin/"),
            "No skin was found. The program looked in these folders, in this order:\n"
            "  /opt/k/bin/skin/\n"
            "  /opt/k/share/kestomon/skin/\n"
            "  /home/a/.local/share/kestomon/skin/\n"
            "Install the skins that come with the program's package, or put a skin (a folder with its .xml file "
            "and pictures) into /home/a/.local/share/kestomon/skin/");
}

// The default setting is stored as a relative path with backslashes and resolves into the shipped
// folder under the prefix. Writing a path inside that folder gives the same form back, while a
// path outside it is stored whole.
TEST_F(SkinFolderTest, TheSkinSettingRoundTripsForShippedAndOtherSkins) {
  Make("usr/bin");
  Make("usr/share/kestomon/skin/default");
  const std::string program = dir.File("usr/bin/");
  const std::string shipped = dir.File("usr/share/kestomon/skin/");
  struct Row {
    const char* name;
    std::string setting;
    std::string path;
  } const rows[] = {
      {"the default setting", "skin\\default\\default.xml", shipped + "default/default.xml"},
      {"a user's skin keeps its full path", "/home/alice/.local/share/kestomon/skin/mine/mine.xml",
       "/home/alice/.local/share/kestomon/skin/mine/mine.xml"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(SkinPathFromSetting(row.setting, program), row.path) << row.name;
    EXPECT_EQ(SkinSettingFromPath(row.path, program), row.setting) << row.name;
  }
  // Reading matches the leading skin part in any letter case and with / as well as backslashes.
  EXPECT_EQ(SkinPathFromSetting("Skin/compact/compact.xml", program), shipped + "compact/compact.xml")
      << "any letter case and either separator";
  // A relative setting that does not start with the skin part is read from the program folder,
  // with its backslashes turned into /.
  EXPECT_EQ(SkinPathFromSetting("other\\x.xml", program), program + "other/x.xml")
      << "any other relative path: from the program's folder, as before";
}

}  // namespace
}  // namespace kesto
