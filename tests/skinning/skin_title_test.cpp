// The skin menu's names: a skin's title read from the start of its file,
// cleaned for a menu, and told apart when two skins share one.
#include "skinning/skin_title.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "support/temp_dir.h"

namespace kesto {
namespace {

// Each case is written to the same night.xml, so every fallback shows the file's stem "night";
// titles are unescaped, cleaned and cut before they are shown.
TEST(SkinTitle, MenuNameFromTheFileOrItsName) {
  // A title of kSkinTitleReadBytes letters pushes the end of the tag past the bounded read, so the
  // tag read is incomplete.
  const std::string cut = "<skin title=\"" + std::string(kSkinTitleReadBytes, 'a') + "\"/>";
  const struct {
    const char* name;
    std::string xml;
    std::string shown;
  } cases[] = {
      {"the title", R"(<?xml version="1.0"?><!-- c --><skin title="Night Sky" author="x"/>)", "Night Sky"},
      {"an element name and attribute in capitals", R"(<SKIN TITLE="Loud"></SKIN>)", "Loud"},
      {"the first-written of a repeated title, as the loader applies", R"(<skin title="One" title="Two"/>)", "One"},
      {"no title", R"(<skin author="x"><window background="b.bmp"/></skin>)", "night"},
      {"an empty title", R"(<skin title=""/>)", "night"},
      {"a blank title", "<skin title=\" \t \"/>", "night"},
      {"only control characters", "<skin title=\"\x01\x7f\"/>", "night"},
      {"control and format characters removed",
       "<skin title=\"A\x07"
       "B \xE2\x80\xAE"
       "C\tD\"/>",
       "AB C D"},
      {"invalid UTF-8 shown as a replacement", "<skin title=\"x\xFFy\"/>", "x\xEF\xBF\xBDy"},
      {"a long title cut with an ellipsis", "<skin title=\"" + std::string(60, 'w') + "\"/>",
       std::string(kMaxSkinTitleChars - 1, 'w') + "\xE2\x80\xA6"},
      {"just long enough", "<skin title=\"" + std::string(kMaxSkinTitleChars, 'w') + "\"/>",
       std::string(kMaxSkinTitleChars, 'w')},
      {"bad XML", "<skin title=\"Unclosed", "night"},
      {"garbage", std::string("\x00\xFF<<>>&&", 9), "night"},
      {"an empty file", "", "night"},
      {"not a skin", R"(<html title="Page"><skin title="Later"/></html>)", "night"},
      {"a tag cut by the bounded read", cut, "night"},
      {"an entity in the title", R"(<skin title="Salt &amp; Pepper"/>)", "Salt & Pepper"},
  };
  const test::TempDir dir;
  for (const auto& c : cases) {
    // The file is overwritten for each case, so nothing from an earlier case reaches the next.
    const std::string path = dir.Write("night.xml", c.xml);
    EXPECT_EQ(SkinMenuName(path).toStdString(), c.shown) << c.name;
  }
}

TEST(SkinTitle, TheDeclaredEncodingIsTranslated) {
  // The fixture file declares Shift_JIS, and the name comes back as UTF-8.
  EXPECT_EQ(SkinMenuName(std::string(KESTO_FIXTURES) + "/xml/shift_jis.xml").toStdString(),
            "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88");  // テスト
  // SkinTitleOf works on the text it is given; the title's Latin-1 byte comes back as its two-byte
  // UTF-8 form.
  EXPECT_EQ(SkinTitleOf("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><skin title=\"Caf\xE9\"/>"), "Caf\xC3\xA9");
}

TEST(SkinTitle, WhatIsNotARegularFileIsNamedWithoutReading) {
  const test::TempDir dir;
  const std::string fifo = dir.File("pipe.xml");
  // Opening a FIFO with no writer for reading would wait, so only its stem is expected.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(SkinMenuName(fifo).toStdString(), "pipe") << "a FIFO without a writer must not block";
  EXPECT_EQ(SkinMenuName(dir.File("missing.xml")).toStdString(), "missing");
  // A character device of endless zeros is also named by its stem.
  EXPECT_EQ(SkinMenuName("/dev/zero").toStdString(), "zero");
}

TEST(SkinTitle, AHugeFileIsReadOnlyAtItsStart) {
  const test::TempDir dir;
  const std::string path = dir.Write("huge.xml", R"(<skin title="Huge">)");
  {
    std::ofstream out(path, std::ios::app | std::ios::binary);
    // One MiB of spaces written 20 times follows an unclosed start tag, and the title still comes
    // from the first bytes.
    const std::string block(1 << 20, ' ');
    for (int i = 0; i < 20; ++i) out << block;  // larger than a skin file may be
  }
  EXPECT_EQ(SkinMenuName(path).toStdString(), "Huge");
}

TEST(SkinTitle, RepeatedTitlesNameTheirFolders) {
  const test::TempDir dir;
  // Two skins are titled Night, one is titled Day, and one untitled file is named day.
  const std::vector<std::string> paths = {
      dir.Write("night/night.xml", R"(<skin title="Night"/>)"), dir.Write("day/day.xml", R"(<skin title="Day"/>)"),
      dir.Write("night-2/night.xml", R"(<skin title="Night"/>)"),
      dir.Write("plain/day.xml", "<skin/>"),  // named "day" by its file: not the title "Day"
  };
  std::vector<std::string> names;
  for (const QString& name : SkinMenuNames(paths)) names.push_back(name.toStdString());
  // Repeated titles get their folder in parentheses, distinct titles stay bare, and the untitled
  // "day" does not count as a repeat of "Day".
  EXPECT_EQ(names, (std::vector<std::string>{"Night (night)", "Day", "Night (night-2)", "day"}));
}

}  // namespace
}  // namespace kesto
