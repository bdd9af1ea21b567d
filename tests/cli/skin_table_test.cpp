// The skin table against its two readers: the skin check must know every
// name and word the table has, and the loader must act on exactly the words
// the check accepts, so that a skin the check passes loads as it reads.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "cli/skin_check.h"
#include "cli/skin_fixture.h"
#include "skinning/progress_bar.h"
#include "skinning/skin_loader.h"
#include "skinning/skin_schema.h"
#include "support/temp_dir.h"

namespace kesto {
namespace {

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

// A value of the attribute's kind that the check takes as written: files
// from the skin fixture, numbers inside its background.
std::string SampleValue(const SkinAttribute& attribute) {
  switch (attribute.kind) {
    case SkinValueKind::integer: return "1";
    case SkinValueKind::colour: return "102030";
    case SkinValueKind::bitmap: return "up.bmp";
    case SkinValueKind::picture: return "background.bmp";
    case SkinValueKind::text: return "text";
    case SkinValueKind::keyword:
    case SkinValueKind::data: return std::string(attribute.words.front());
  }
  return {};
}

// The check's "unknown ..." reports for a skin of the fixture with `elements`.
std::vector<std::string> UnknownReports(const test::TempDir& dir, const std::string& name,
                                        const std::string& elements) {
  std::vector<std::string> unknown;
  for (const cli::SkinProblem& problem : cli::CheckSkin(test::WriteSkin(dir.File(name), elements)))
    if (problem.message.find("unknown") != std::string::npos) unknown.push_back(problem.message);
  return unknown;
}

TEST(SkinTable, TheCheckKnowsEveryNameAndWordOfTheTableInAnyLetterCase) {
  test::TempDir dir;
  int skins = 0;
  for (const SkinElement& element : SkinElements()) {
    ASSERT_FALSE(element.attributes.empty()) << element.name;
    for (const SkinAttribute& attribute : element.attributes) {
      std::vector<std::string> values{SampleValue(attribute)};
      for (const std::string_view word : attribute.words) values.push_back(Upper(word));
      const bool hasWords = attribute.kind == SkinValueKind::keyword || attribute.kind == SkinValueKind::data;
      ASSERT_EQ(hasWords, !attribute.words.empty()) << attribute.name;
      for (const std::string& value : values) {
        const std::string line =
            "  <" + Upper(element.name) + " " + std::string(attribute.name) + "=\"" + value + "\"/>\n";
        EXPECT_EQ(UnknownReports(dir, "skin" + std::to_string(++skins), line), std::vector<std::string>{}) << line;
      }
    }
  }
}

// Each row is a word in the letter case a skin might write it. The loader's
// outcome is what it builds; `known` is whether the check lets the word pass.
TEST(SkinTable, TheLoaderActsOnExactlyTheWordsTheCheckKnows) {
  struct Row {
    const char* element;  // '%' stands for the word
    const char* word;
    bool known;
    TProgressDirection direction = TProgressDirection::pdLeftToRight;  // the bar's, for direction rows
  };
  const char* const meter = R"(<meter data="%" left="0" top="0"/>)";
  const char* const graph =
      R"(<graph data="cpu" type="%" left="0" top="0" right="50" bottom="20" barimage="bar.bmp"/>)";
  const char* const sensorGraph = R"(<graph data="%" type="line" left="0" top="0" right="50" bottom="20"/>)";
  const char* const bar = R"(<graph data="cpu" type="bar" left="0" top="0" barimage="bar.bmp" direction="%"/>)";
  using D = TProgressDirection;
  const Row rows[] = {
      {meter, "CPU", true},
      {meter, "mem_total", true},
      {meter, "Mail", true},
      {meter, "net_in", true},
      {meter, "cpux", false},
      {meter, "", false},
      {meter, "mem free", false},
      // The sensors: the word in any case, the argument as written.
      {meter, "cpu0", true},
      {meter, "CPU12", true},
      {meter, "cpu01", false},
      {meter, "cpu4096", false},
      {meter, "Temp", true},
      {meter, "temp:Package id 0", true},
      {meter, "temp:", false},
      {meter, "battery", true},
      {meter, "battery:BAT1", false},
      {meter, "disk_used:/home/Me", true},
      {meter, "disk_used", false},
      {meter, "disk_used:home", false},
      {meter, "net_in:eth0", true},
      {meter, "net_out:wlp3s0", true},
      {meter, "net_in:", false},
      {meter, "net_in:a/b", false},
      {meter, "uptime_h", true},
      {meter, "load15", true},
      {meter, "load2", false},
      {sensorGraph, "cpu3", true},
      {sensorGraph, "disk_read", true},
      {sensorGraph, "mail:x", false},
      {sensorGraph, "temp:x", true},
      {graph, "Line", true},
      {graph, "AREA", true},
      {graph, "bar", true},
      {graph, "pie", false},
      {graph, "lines", false},
      {bar, "LeftToRight", true, D::pdLeftToRight},
      {bar, "righttoleft", true, D::pdRightToLeft},
      {bar, "BOTTOMTOTOP", true, D::pdBottomToTop},
      {bar, "TopTpBottom", true, D::pdTopToBottom},  // the downward bar as skins spell it
      {bar, "toptobottom", false, D::pdLeftToRight},
      {bar, "up", false, D::pdLeftToRight},
  };
  test::TempDir dir;
  int skins = 0;
  for (const Row& row : rows) {
    std::string element = row.element;
    element.replace(element.find('%'), 1, row.word);
    const std::string folder = dir.File("skin" + std::to_string(++skins));
    const std::string path = test::WriteSkin(folder, "  " + element + "\n");

    const bool checked = UnknownReports(dir, "check" + std::to_string(skins), "  " + element + "\n").empty();
    EXPECT_EQ(checked, row.known) << element;

    TScratchSkin skin;
    TSkinLoader(skin.Target()).Read(path);
    if (row.element == bar) {
      ASSERT_EQ(skin.widgets.Bars.size(), 1u) << element;
      EXPECT_EQ(skin.widgets.Bars[0]->Direction(), row.direction) << element;
    } else {
      const std::size_t built = skin.widgets.Meters.size() + skin.widgets.Graphs.size() + skin.widgets.Bars.size();
      EXPECT_EQ(built, row.known ? 1u : 0u) << element;
    }
  }
}

}  // namespace
}  // namespace kesto
