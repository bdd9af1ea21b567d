// Outside input of any shape and size: the scanner neither faults nor slows
// to a halt. (Run under the sanitizers, an overrun fails these tests.)
#include <gtest/gtest.h>

#include <string>

#include "scan_checks.h"
#include "xml/xml_scanner.h"

namespace kesto {
namespace {

const char kRichDocument[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE skin [<!ELEMENT skin ANY><!ENTITY e \"<x/>\"><!-- c --><?p ?>%pe;]>\n"
    "<?target a='1'?><!-- comment -->\n"
    "<skin title=\"Caf\xC3\xA9 &amp;lt; &#65;&#x42;&#;&#x; \xE3\x81\x82\xF0\x9F\x98\x80\" x='1' x=\"2\">\n"
    "  text &lt; &#10; <![CDATA[ <raw/> ]]>\n"
    "  <meter left=\"1\" top='2' bare other = \"3\"/></meter ></skin>";

TEST(ScannerRobustness, EveryPrefixOfADocumentScansInsideItsBounds) {
  const std::string whole = kRichDocument;
  for (std::size_t length = 0; length <= whole.size(); ++length) {
    TXmlScanner scanner;
    scanner.LoadFromBuffer(whole.substr(0, length));
    test::ScanChecked(scanner, "prefix of " + std::to_string(length));
    if (HasFailure()) return;
  }
}

TEST(ScannerRobustness, HundredsOfThousandsOfAttributesInOneTag) {
  // Equal names are the worst case of sorted insertion: each new one goes first.
  constexpr int kCount = 300000;
  std::string document = "<t";
  for (int i = 0; i < kCount; ++i) document += " a=\"" + std::to_string(i) + "\"";
  document += "/>";
  TXmlScanner scanner;
  std::size_t count = 0;
  std::string first, last;
  scanner.OnEmptyTag = [&](TXmlScanner&, const std::string&, const TAttrList& list) {
    count = list.Count();
    first = list.Value(0);
    last = list.Value(count - 1);
  };
  scanner.LoadFromBuffer(document);
  scanner.Execute();
  EXPECT_EQ(count, static_cast<std::size_t>(kCount));
  EXPECT_EQ(first, std::to_string(kCount - 1));
  EXPECT_EQ(last, "0");
}

TEST(ScannerRobustness, TenMegabyteValues) {
  // é, a reference and a line break, over and over: every value step has work to do.
  std::string value;
  while (value.size() < 10u << 20) value += "\xC3\xA9&amp;\n";
  const std::size_t repeats = value.size() / 8;
  TXmlScanner scanner;
  std::string got;
  scanner.OnEmptyTag = [&got](TXmlScanner&, const std::string&, const TAttrList& list) { got = list.Value("v"); };
  scanner.LoadFromBuffer("<?xml version='1.0'?><t v=\"" + value + "\"/>");
  scanner.Execute();
  ASSERT_EQ(got.size(), repeats * 3);
  EXPECT_EQ(got.substr(0, 6), "\xE9& \xE9& ");

  // Unclosed, the value (and the tag) run to the end of the document.
  std::size_t unclosedSize = 0;
  scanner.OnStartTag = [&unclosedSize](TXmlScanner&, const std::string&, const TAttrList& list) {
    unclosedSize = list.Value("v").size();
  };
  scanner.LoadFromBuffer("<t v='" + std::string(10u << 20, 'x'));
  scanner.Execute();
  EXPECT_EQ(unclosedSize, 10u << 20);
}

TEST(ScannerRobustness, DeepNesting) {
  constexpr int kDepth = 500000;
  std::string document;
  for (int i = 0; i < kDepth; ++i) document += "<a>";
  for (int i = 0; i < kDepth; ++i) document += "</a>";
  TXmlScanner scanner;
  int depth = 0, deepest = 0;
  scanner.OnStartTag = [&](TXmlScanner&, const std::string&, const TAttrList&) {
    deepest = std::max(deepest, ++depth);
  };
  scanner.OnEndTag = [&](TXmlScanner&, const std::string&) { --depth; };
  scanner.LoadFromBuffer(document);
  scanner.Execute();
  EXPECT_EQ(deepest, kDepth);
  EXPECT_EQ(depth, 0);
}

TEST(ScannerRobustness, LongRunsOfMarkupStarts) {
  // Many parts that each search for a terminator they never find.
  const std::string runs[] = {std::string(200000, '<'), "<!--" + std::string(200000, '-'),
                              std::string(100000, '&') + "#", "<a" + std::string(200000, '='),
                              "<!DOCTYPE [" + std::string(100000, '%')};
  for (const std::string& run : runs) {
    TXmlScanner scanner;
    scanner.LoadFromBuffer(run);
    test::ScanChecked(scanner, run.substr(0, 12));
  }
}

}  // namespace
}  // namespace kesto
