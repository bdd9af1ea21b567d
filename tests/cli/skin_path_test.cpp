// The skin jobs find a skin's pictures beside the real skin file, whatever the
// current folder and however the path is written; a skin that cannot be read
// fails with a message and no picture; a wrong argument is a usage error also
// where there is no display.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "cli/run_program.h"
#include "cli/skin_fixture.h"
#include "support/temp_dir.h"

namespace kesto {
namespace {

using test::RunProgram;
namespace fs = std::filesystem;

// A skin with a meter (glyphs), a bar picture and a button picture, all
// beside it: any of them looked for in another folder is a problem.
std::string WriteSkinWithPictures(const std::string& folder) {
  return test::WriteSkin(
      folder,
      "  <meter data=\"cpu\" right=\"60\" top=\"2\"/>\n"
      "  <graph type=\"bar\" data=\"cpu\" left=\"2\" top=\"20\" barimage=\"bar.bmp\"/>\n"
      "  <button action=\"exit\" left=\"90\" top=\"0\" right=\"100\" bottom=\"10\" up=\"up.bmp\"/>\n");
}

TEST(SkinPaths, PicturesAreFoundBesideTheRealSkinFile) {
  test::TempDir dir;
  WriteSkinWithPictures(dir.File("real"));
  fs::create_directories(dir.File("elsewhere"));
  fs::create_directories(dir.File("links"));
  fs::create_symlink(dir.File("real/skin.xml"), dir.File("links/link.xml"));
  struct Row {
    const char* name;
    const char* folder;  // the current folder, in `dir`
    std::string skin;    // as written on the command line
  } const rows[] = {
      {"bare name in the skin's folder", "real", "skin.xml"},
      {"./name in the skin's folder", "real", "./skin.xml"},
      {"../folder/name from a sibling folder", "elsewhere", "../real/skin.xml"},
      {"a link to the skin, from the link's folder", "links", "link.xml"},
      {"a link to the skin by its full path", "elsewhere", dir.File("links/link.xml")},
      {"full path from another folder", "elsewhere", dir.File("real/skin.xml")},
  };
  for (const Row& row : rows) {
    const std::string folder = dir.File(row.folder);
    const auto check = RunProgram({"--check-skin", QString::fromStdString(row.skin)}, test::ProgramBinary(),
                                  QProcessEnvironment::systemEnvironment(), folder);
    EXPECT_EQ(check.exitCode, 0) << row.name << "\nstdout: " << check.out << "stderr: " << check.err;
    EXPECT_EQ(check.out, "") << row.name;

    const std::string out = dir.File("out.png");
    fs::remove(out);
    const auto render = RunProgram(
        {"--render-skin", QString::fromStdString(row.skin), "-o", QString::fromStdString(out), "--values", "cpu=42"},
        test::ProgramBinary(), QProcessEnvironment::systemEnvironment(), folder);
    EXPECT_EQ(render.exitCode, 0) << row.name << "\nstderr: " << render.err;
    EXPECT_EQ(QImage(QString::fromStdString(out)).size(), QSize(100, 50)) << row.name;
  }
}

TEST(SkinPaths, ASkinThatCannotBeReadFailsWithAMessageAndNoPicture) {
  test::TempDir dir;
  WriteSkinWithPictures(dir.File("real"));
  fs::create_directories(dir.File("folder.xml"));
  ASSERT_EQ(::mkfifo(dir.File("fifo.xml").c_str(), 0600), 0);
  fs::create_symlink(dir.File("real/gone.xml"), dir.File("dangling.xml"));
  struct Row {
    const char* name;
    const char* skin;  // in `dir`, which is the current folder
  } rows[] = {
      {"missing", "gone.xml"},
      {"a folder", "folder.xml"},
      {"a FIFO, which would block a reader", "fifo.xml"},
      {"a link to nothing", "dangling.xml"},
  };
  for (const Row& row : rows) {
    const QString skin = row.skin;
    const std::string opened = std::string("ファイル ") + row.skin + " は開けません\n";

    const auto check = RunProgram({"--check-skin", skin}, test::ProgramBinary(), test::EnvironmentIn("ja"), dir.Path());
    EXPECT_EQ(check.exitCode, 1) << row.name;
    EXPECT_EQ(check.out, std::string(row.skin) + ": " + opened) << row.name;

    const std::string out = dir.File("out.png");
    const auto render = RunProgram({"--render-skin", skin, "-o", QString::fromStdString(out)}, test::ProgramBinary(),
                                   test::EnvironmentIn("ja"), dir.Path());
    EXPECT_EQ(render.exitCode, 1) << row.name;
    EXPECT_EQ(render.err, "kestomon: " + opened) << row.name;
    EXPECT_FALSE(fs::exists(out)) << row.name;
  }
}

// Without a display, no display variable and no platform asked for: the
// command line is judged before Qt would try to start on a display.
TEST(SkinPaths, AWrongArgumentIsAUsageErrorWithoutADisplay) {
  test::TempDir runtime;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(name);
  environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.Path()));
  struct Row {
    const char* name;
    QStringList args;
    const char* unknown;
  } const rows[] = {
      {"alone", {"--bogus"}, "--bogus"},
      {"after Qt's options", {"-platform", "xcb", "-reverse", "--chek-skin"}, "--chek-skin"},
      {"a word", {"skin.xml"}, "skin.xml"},
      {"Qt's option without its value", {"-display"}, "-display"},
  };
  for (const Row& row : rows) {
    const auto run = RunProgram(row.args, test::ProgramBinary(), environment);
    EXPECT_FALSE(run.crashed) << row.name;
    EXPECT_EQ(run.exitCode, 2) << row.name;
    EXPECT_EQ(run.err, std::string("kestomon: unknown argument '") + row.unknown +
                           "'\nTry 'kestomon --help' for more information.\n")
        << row.name;
  }
}

}  // namespace
}  // namespace kesto
