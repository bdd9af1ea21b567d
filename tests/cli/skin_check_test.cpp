// kestomon --check-skin over a folder of broken skins, one problem each, and
// over the shipped skins, which must be clean.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "cli/run_program.h"
#include "cli/skin_check.h"
#include "cli/skin_fixture.h"
#include "support/temp_dir.h"
#include "support/ui_language_pin.h"

namespace kesto {
namespace {

using test::RunProgram;
using test::TempDir;

// One row per broken skin: its element lines, an optional step that damages a file in the skin's
// folder, and the exact output expected in Japanese.
struct BrokenSkin {
  const char* name;
  const char* elements;                                  // from line 4 on
  std::function<void(const std::string& folder)> spoil;  // breaks a file, if the row needs it
  const char* expected;  // the lines printed; "@" stands for the skin file, "%" for its folder
};

// Replaces each '@' with the skin path and each '%' with its folder, one character at a time. For
// example, "@:4: %/a" with skin "/t/s.xml" and folder "/t" gives "/t/s.xml:4: /t/a". A literal '@'
// or '%' in a pattern is replaced too.
std::string Expand(const std::string& pattern, const std::string& skin, const std::string& folder) {
  std::string text;
  for (const char c : pattern) {
    if (c == '@')
      text += skin;
    else if (c == '%')
      text += folder;
    else
      text += c;
  }
  return text;
}

const BrokenSkin kBrokenSkins[] = {
    {"missing bitmap", "  <graph type=\"bar\" data=\"cpu\" left=\"0\" top=\"0\" barimage=\"gone.bmp\"/>\n", nullptr,
     "@:4: <graph> barimage=\"gone.bmp\": ファイル %/gone.bmp は開けません\n"},
    {"invalid bitmap", "  <button action=\"exit\" left=\"0\" top=\"10\" right=\"10\" bottom=\"20\" up=\"up.bmp\"/>\n",
     [](const std::string& folder) { std::ofstream(folder + "/up.bmp") << "BM but not a bitmap"; },
     "@:4: <button> up=\"up.bmp\": ビットマップイメージが不正です\n"},
    {"glyph of another size", "  <meter data=\"cpu\" left=\"0\" top=\"0\"/>\n",
     [](const std::string& folder) { test::WriteBitmap(folder + "/5.bmp", 8, 11); },
     "@:4: <meter> glyph \"5.bmp\" is 8x11, not the 7x11 of \"1.bmp\"\n"},
    {"suffix glyph of another size", "  <meter data=\"cpu\" left=\"0\" top=\"0\" suffix=\"unit.bmp\"/>\n",
     [](const std::string& folder) { test::WriteBitmap(folder + "/unit.bmp", 7, 12); },
     "@:4: <meter> suffix=\"unit.bmp\": the glyph is 7x12, not the 7x11 of \"1.bmp\"\n"},
    {"element without data", "  <meter left=\"0\" top=\"0\"/>\n", nullptr, "@:4: <meter> skipped: no data source\n"},
    {"graph of a source graphs cannot show",
     "  <graph type=\"line\" data=\"mail\" left=\"0\" top=\"0\" right=\"50\" bottom=\"20\"/>\n", nullptr,
     "@:4: <graph> skipped: no data source it can show\n"},
    {"widget outside the background",
     "  <button action=\"exit\" left=\"90\" top=\"40\" right=\"110\" bottom=\"60\"/>\n", nullptr,
     "@:4: <button> (90,40)-(110,60) is not inside the 100x50 background\n"},
    {"meter right-aligned beyond the edge", "  <meter data=\"cpu\" right=\"104\" top=\"2\"/>\n", nullptr,
     "@:4: <meter> (97,2)-(104,13) is not inside the 100x50 background\n"},
    {"a FIFO for a picture", "  <graph type=\"bar\" data=\"cpu\" left=\"0\" top=\"0\" barimage=\"fifo.bmp\"/>\n",
     [](const std::string& folder) { ::mkfifo((folder + "/fifo.bmp").c_str(), 0600); },
     "@:4: <graph> barimage=\"fifo.bmp\": ファイル %/fifo.bmp は普通のファイルではありません\n"},
    {"a picture outside the folder",
     "  <button action=\"exit\" left=\"0\" top=\"0\" right=\"10\" bottom=\"10\" up=\"../up.bmp\"/>\n",
     [](const std::string& folder) { test::WriteBitmap(folder + "/../up.bmp", 10, 10); },
     "@:4: <button> up=\"../up.bmp\": ファイル %/../up.bmp はスキンのフォルダの外にあります\n"},
    {"a graph wider than any window",
     "  <graph type=\"line\" data=\"cpu\" left=\"0\" top=\"0\" right=\"2147483647\" bottom=\"68\"/>\n", nullptr,
     "@:4: <graph> の大きさ 2147483647x68 は大きすぎます (一辺は 16384 ピクセルまで)\n"},
    {"unknown element", "  <dial data=\"cpu\"/>\n", nullptr, "@:4: unknown element <dial>\n"},
    {"unknown attribute", "  <meter data=\"cpu\" left=\"0\" top=\"0\" Colour=\"FF0000\"/>\n", nullptr,
     "@:4: unknown attribute Colour in <meter>\n"},
    {"unknown data keyword", "  <graph type=\"line\" data=\"cpux\" left=\"0\" top=\"0\" right=\"50\" bottom=\"20\"/>\n",
     nullptr,
     "@:4: <graph> unknown data=\"cpux\"\n"
     "@:4: <graph> skipped: no data source it can show\n"},
    {"a colour written with '#'", "  <meter data=\"cpu\" left=\"0\" top=\"0\" transparentcolor=\"#FF00FF\"/>\n",
     nullptr,
     "@:4: <meter> transparentcolor=\"#FF00FF\": '#FF00FF' は色ではありません。色は '#' を付けずに16進数6桁 (RRGGBB) "
     "で書きます\n"},
    {"a meter format with a character no glyph stands for",
     "  <meter data=\"mem_free\" left=\"0\" top=\"0\" format=\"#,##0\"/>\n", nullptr,
     "@:4: <meter> format=\"#,##0\": 1234.57 is written \"1,235\", and no glyph stands for ',': the meter stops "
     "there\n"},
    {"a bar gauge without its picture", "  <graph type=\"bar\" data=\"cpu\" left=\"0\" top=\"0\"/>\n", nullptr,
     "@:4: <graph> a bar gauge without barimage is drawn as a 200 x 20 gradient bar\n"},
    {"number that is not one",
     "  <graph type=\"line\" data=\"cpu\" left=\"1O\" top=\"0\" right=\"50\" bottom=\"20\"/>\n", nullptr,
     "@:4: <graph> left=\"1O\": '1O' は整数ではありません\n"},
    {"every problem of the file, not only the first",
     "  <graph type=\"bar\" data=\"swap\" left=\"0\" top=\"0\" barimage=\"gone.bmp\"/>\n"
     "  <!-- a comment\n       over two lines -->\n"
     "  <button action=\"hide\" left=\"95\" top=\"0\" right=\"105\" bottom=\"10\" up=\"up.bmp\"/>\n",
     nullptr,
     "@:4: <graph> barimage=\"gone.bmp\": ファイル %/gone.bmp は開けません\n"
     "@:7: <button> (95,0)-(105,10) is not inside the 100x50 background\n"},
};

// Each row gets its own folder in one temporary directory. The damage is applied after the skin is
// written, and the run uses Japanese so the table's texts match. Every broken skin must exit 1.
TEST(CheckSkin, EachBrokenSkinPrintsExactlyItsProblems) {
  TempDir dir;
  for (const BrokenSkin& row : kBrokenSkins) {
    // One folder per broken skin, as a skin author would keep them.
    const std::string folder = dir.File(row.name);
    const std::string skin = test::WriteSkin(folder, row.elements);
    if (row.spoil) row.spoil(folder);
    // The problems are the Japanese ones of the table.
    const auto run =
        RunProgram({"--check-skin", QString::fromStdString(skin)}, test::ProgramBinary(), test::EnvironmentIn("ja"));
    EXPECT_EQ(run.out, Expand(row.expected, skin, folder)) << row.name << "\nstderr: " << run.err;
    EXPECT_EQ(run.exitCode, 1) << row.name;
  }
}

// A skin with no problems and every .xml under KESTO_SKINS, searched recursively, must print
// nothing and exit 0.
TEST(CheckSkin, ACorrectSkinAndTheShippedSkinsAreClean) {
  TempDir dir;
  const std::string fine =
      test::WriteSkin(dir.File("fine"),
                      "  <meter data=\"cpu\" right=\"60\" top=\"2\" suffix=\"1.bmp\"/>\n"
                      "  <graph type=\"bar\" data=\"mem_usage\" left=\"2\" top=\"20\" barimage=\"bar.bmp\" "
                      "direction=\"toptpbottom\"/>\n"
                      "  <graph type=\"area\" data=\"net_in\" left=\"0\" top=\"30\" right=\"100\" bottom=\"50\" "
                      "gridcolor=\"102030\"/>\n"
                      "  <button action=\"exit\" left=\"90\" top=\"0\" right=\"100\" bottom=\"10\" up=\"up.bmp\"/>\n");
  std::vector<std::string> skins{fine};
  for (const auto& entry : std::filesystem::recursive_directory_iterator(KESTO_SKINS))
    if (entry.path().extension() == ".xml") skins.push_back(entry.path().string());
  // At least 4 paths are required: the written skin plus the shipped ones, so an empty or moved
  // skin folder fails here instead of passing with nothing checked.
  ASSERT_GE(skins.size(), 4u) << "the default, compact and sensors skins";
  for (const std::string& skin : skins) {
    const auto run = RunProgram({"--check-skin", QString::fromStdString(skin)});
    EXPECT_EQ(run.out, "") << skin;
    EXPECT_EQ(run.exitCode, 0) << skin << "\nstderr: " << run.err;
  }
}

TEST(CheckSkin, AFileThatCannotBeOpenedIsAProblemWithoutALine) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  // Called in the process itself rather than through the binary. The pin sets Japanese for the
  // message compared below.
  const std::vector<cli::SkinProblem> problems = cli::CheckSkin("/nonexistent/skin.xml");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].line, 0);
  EXPECT_EQ(problems[0].message, "ファイル /nonexistent/skin.xml は開けません");
}

TEST(CheckSkin, ASkinOverItsPixelBudgetIsToldOnce) {
  const kesto::test::UiLanguagePin japanese;  // the texts compared are the Japanese ones
  TempDir dir;
  std::string elements;
  // 1000 buttons of 1000x1000 make 1,000,000,000 pixels, far over 67108864. The message must
  // appear once, not for every button past the limit.
  for (int i = 0; i < 1000; ++i) elements += "  <button left=\"0\" top=\"0\" right=\"1000\" bottom=\"1000\"/>\n";
  const std::vector<cli::SkinProblem> problems = cli::CheckSkin(test::WriteSkin(dir.File("many"), elements));
  const auto over = std::count_if(problems.begin(), problems.end(), [](const cli::SkinProblem& problem) {
    return problem.message == "<button> (1000x1000) でスキンの画素数が上限の 67108864 を超えます";
  });
  EXPECT_EQ(over, 1);
}

TEST(CheckSkin, LinesCountFromTheStartOfEveryElementInADocumentOfManyLines) {
  TempDir dir;
  std::string elements;
  for (int i = 0; i < 200; ++i) elements += i % 50 == 7 ? "  <dial/>\n" : "  <!-- filler -->\n";
  const std::string skin = test::WriteSkin(dir.File("long"), elements);
  const std::vector<cli::SkinProblem> problems = cli::CheckSkin(skin);
  ASSERT_EQ(problems.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(problems[i].line, 4 + 7 + 50 * i) << i;
}

}  // namespace
}  // namespace kesto
