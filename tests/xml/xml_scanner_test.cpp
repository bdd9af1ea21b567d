/*
 * Tests TXmlScanner on documents held in memory: how it splits a buffer into parts and reports
 * them through its On handlers, how attribute values, text and CDATA are unescaped, normalised and
 * translated by the declared encoding, and how Execute behaves when a handler throws or loads
 * another document. Most cases compare event lines from EventsOf or a single value from ValueOf.
 * The last test drives the underlying TXmlParser directly with StartScan and Scan to read part
 * positions.
 */
#include "xml/xml_scanner.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "event_log.h"

namespace kesto {
namespace {

using test::EventLog;
using test::EventsOf;
using Lines = std::vector<std::string>;

// Attributes are listed sorted by name with a repeated name newest first. An unterminated tag,
// value, comment or CDATA still reports what was read up to the end, and a zero byte acts as the
// end of the buffer.
TEST(TXmlScanner, RecognisesEachPartOfADocument) {
  struct Case {
    const char* name;
    std::string document;
    Lines events;
  } cases[] = {
      {"empty tag presents its attributes in name order",
       R"(<meter top="2" left="1"/>)",
       {"empty meter [left=1 top=2]"}},
      {"start tag with the same list, then its end tag",
       R"(<meter top="2" left="1"></meter>)",
       {"start meter [left=1 top=2]", "end meter"}},
      {"an attribute written twice: newest first", R"(<t x="1" x="2"/>)", {"empty t [x=2 x=1]"}},
      {"blanks around = and either quote mark", "<t a = \"1\" b='2'\n\tc\r\n=\"3\" />", {"empty t [a=1 b=2 c=3]"}},
      {"a > inside a value ends nothing", R"(<t x="1>2" y='"'/>)", {"empty t [x=1>2 y=\"]"}},
      {"a name without = and value gives no attribute", "<t b></t>", {"start t []", "end t"}},
      {"an empty tag needs no blank before /", "<a/><b /><c x='1'/>", {"empty a []", "empty b []", "empty c [x=1]"}},
      {"tag names keep their case and are not translated",
       "<?xml version='1.0'?><Meter\xC3\xA9/>",
       {"prolog 1.0||no", "empty Meter\xC3\xA9 []"}},
      {"an end tag may have blanks before >", "<a></a  >", {"start a []", "end a"}},
      {"the XML declaration",
       R"(<?xml version="1.0" encoding="Shift_JIS" standalone="yes"?><a/>)",
       {"prolog 1.0|Shift_JIS|yes", "empty a []"}},
      {"standalone counts only when exactly yes", R"(<?xml version="1.1" standalone="YES"?>)", {"prolog 1.1||no"}},
      {"xml-stylesheet is a processing instruction, not the declaration",
       R"(<?xml-stylesheet href="s.css"?><a/>)",
       {"pi xml-stylesheet|href=\"s.css\"|[href=s.css]", "empty a []"}},
      {"processing instruction with target, content and attributes",
       "<?skin b='2' a=\"1\" ?>",
       {"pi skin|b='2' a=\"1\" |[a=1 b=2]"}},
      {"a comment is reported with its delimiters",
       "<!-- a <b/> c --><d/>",
       {"comment <!-- a <b/> c -->", "empty d []"}},
      {"CDATA content is kept as written",
       "<a><![CDATA[ <b/> &amp; ]]></a>",
       {"start a []", "cdata  <b/> &amp; ", "end a"}},
      {"text is trimmed and its blank runs reduced",
       "<a>\n  two\t\twords \r\n</a>",
       {"start a []", "text two words", "end a"}},
      {"blank text between tags is no part", "<a>\n\t <b/>  \n</a>\n", {"start a []", "empty b []", "end a"}},
      {"text references are replaced",
       "<a>&lt;b&gt; &#65;&#x42; &unknown;</a>",
       {"start a []", "text <b> AB &unknown;", "end a"}},
      {"text before the first tag and after the last", "lead<a/>tail", {"text lead", "empty a []", "text tail"}},
      {"a document that ends inside a tag still reports it",
       R"(<skin><meter left="1" top)",
       {"start skin []", "start meter [left=1]"}},
      {"an unclosed value runs to the end", R"(<a x="1" y="ab)", {"start a [x=1 y=ab]"}},
      {"an unclosed comment runs to the end", "<a/><!-- open", {"empty a []", "comment <!-- open"}},
      {"an unclosed CDATA section runs to the end", "<![CDATA[ab", {"cdata ab"}},
      {"a lone < at the end is a nameless start tag", "<a/><", {"empty a []", "start  []"}},
      {"a zero byte ends the document", std::string("<a/>\0<b/>", 9), {"empty a []"}},
      {"a zero byte inside a value ends it and the document", std::string("<a x=\"1\0\"/><b/>", 15), {"start a [x=1]"}},
      {"an end tag's values are not processed", "<a></a x='&lt;'>", {"start a []", "end a"}},
      {"empty document", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(EventsOf(c.document), c.events) << c.name;
}

TEST(TXmlScanner, WithoutNormalizeTextIsKeptAsWritten) {
  // With false as the second argument, text is neither trimmed nor reduced, and the line feed
  // after the end tag becomes a text part of its own.
  EXPECT_EQ(EventsOf("<a>\n two  words </a>\n", false),
            (Lines{"start a []", "text \n two  words ", "end a", "text \n"}));
}

// The value of attribute v of the first tag, as the scanner hands it over.
std::string ValueOf(const std::string& document) {
  TXmlScanner scanner;
  // The sentinel tells a document with no empty tag from one whose v is empty; once value is set,
  // later empty tags are ignored, so only the first one counts.
  std::string value = "(no tag)";
  scanner.OnEmptyTag = [&value](TXmlScanner&, const std::string&, const TAttrList& attributes) {
    if (value == "(no tag)") value = attributes.Value("v");
  };
  scanner.LoadFromBuffer(document);
  scanner.Execute();
  return value;
}

// References are resolved in one pass, so a produced character is never read again: &amp;lt; and
// &#38;lt; both give &lt;. A character reference keeps only its low 8 bits: 321 is 0x141, low byte
// 0x41, A; 2147483457 is 0x7FFFFF41, also A, while 2147483713 passes 2^31 - 1 and gives a space.
// An unreadable decimal number gives a space, an unreadable hexadecimal one a zero byte.
TEST(TXmlScanner, ProcessesAttributeValues) {
  struct Case {
    const char* name;
    std::string written;
    std::string value;
  } cases[] = {
      {"the five predefined entities", "&lt;&gt;&amp;&apos;&quot;", "<>&'\""},
      {"&amp;lt; gives a less-than reference, not <", "&amp;lt;", "&lt;"},
      {"decimal 65 gives A", "&#65;", "A"},
      {"hexadecimal 41 gives A", "&#x41;", "A"},
      {"hexadecimal with a capital X", "&#X41;", "A"},
      {"only the low 8 bits count", "&#321;", "A"},
      {"an undeclared entity stays as written", "&nbsp;x", "&nbsp;x"},
      {"a reference without ; stays as written", "&lt x &#65", "&lt x &#65"},
      {"a lone ampersand stays", "a & b", "a & b"},
      {"an ampersand right before a reference", "&&lt;", "&<"},
      {"a produced ampersand starts no character reference", "&amp;#65;", "&#65;"},
      {"a character reference's byte is not read again", "&#38;lt;", "&lt;"},
      {"an unreadable decimal number gives a space", "[&#;][&#6a;][&#99999999999;]", "[ ][ ][ ]"},
      {"an unreadable hexadecimal number gives a zero byte", "[&#x;][&#xG1;]", std::string("[\0][\0]", 6)},
      {"a decimal number up to 2^31 - 1 counts", "&#2147483457;", "A"},
      {"a hexadecimal number of 32 bits counts", "&#xFFFFFF41;", "A"},
      {"a decimal number from 2^31 on gives a space", "[&#2147483713;]", "[ ]"},
      {"beyond 32 bits or a second prefix, a hexadecimal number gives a zero byte", "[&#x100000041;][&#x0x41;]",
       std::string("[\0][\0]", 6)},
      {"tab, line feed and carriage return each become a space", "a\tb\nc\r\nd", "a b c  d"},
      {"blank runs are kept and nothing is trimmed", "  a   b  ", "  a   b  "},
      {"a referenced line feed becomes a space too", "a&#10;b", "a b"},
  };
  // The written text is wrapped in double quotes, so no case may contain a double quote itself;
  // &quot; stands in for it.
  for (const Case& c : cases) EXPECT_EQ(ValueOf("<t v=\"" + c.written + "\"/>"), c.value) << c.name;
}

// Only the exact name UTF-8, or a declaration without encoding, turns on translation to single
// bytes; lowercase utf-8, other names and no declaration pass the bytes. The step follows
// reference resolution, so &#195;&#169; first becomes the bytes C3 A9 and then é, 233.
TEST(TXmlScanner, TranslatesValuesByTheDeclaredEncoding) {
  const std::string e = "\xC3\xA9";      // é in UTF-8
  const std::string a = "\xE3\x81\x82";  // あ in UTF-8
  struct Case {
    const char* name;
    std::string declaration;
    std::string written;
    std::string value;
  } cases[] = {
      {"UTF-8: é gives 233", "<?xml version='1.0' encoding='UTF-8'?>", e, "\xE9"},
      {"UTF-8: a Japanese character gives 191", "<?xml version='1.0' encoding='UTF-8'?>", a, "\xBF"},
      {"a declaration without encoding means UTF-8", "<?xml version='1.0'?>", e + a, "\xE9\xBF"},
      {"the encoding name is case-sensitive", "<?xml version='1.0' encoding='utf-8'?>", e, e},
      {"another encoding passes the bytes", "<?xml version='1.0' encoding='Shift_JIS'?>", "\x82\xA0", "\x82\xA0"},
      {"no declaration at all passes the bytes", "", e + a, e + a},
      {"the encoding step comes after the references", "<?xml version='1.0'?>", "&#195;&#169;", "\xE9"},
  };
  for (const Case& c : cases) EXPECT_EQ(ValueOf(c.declaration + "<t v=\"" + c.written + "\"/>"), c.value) << c.name;
}

// Text and CDATA content are translated; the comment and the tag names keep their UTF-8 bytes.
TEST(TXmlScanner, TextAndCDataAreTranslatedButCommentsAndNamesAreNot) {
  EXPECT_EQ(EventsOf("<?xml version='1.0'?><!--\xC3\xA9--><\xC3\xA9>\xC3\xA9<![CDATA[\xC3\xA9]]></\xC3\xA9>"),
            (Lines{"prolog 1.0||no", "comment <!--\xC3\xA9-->", "start \xC3\xA9 []", "text \xE9", "cdata \xE9",
                   "end \xC3\xA9"}));
}

// The handler receives the declared encoding and the value after references are resolved, so &lt;x
// arrives as <x; its result replaces the value, and text and CDATA go through it too.
TEST(TXmlScanner, AnAssignedTranslationReplacesTheBuiltInOne) {
  TXmlScanner scanner;
  EventLog log(scanner);
  scanner.OnTranslateEncoding = [](TXmlScanner&, const std::string& encoding, const std::string& source) {
    return "{" + encoding + ":" + source + "}";
  };
  scanner.LoadFromBuffer("<?xml version='1.0' encoding='Shift_JIS'?><a v='&lt;x' w='1'>t<![CDATA[c]]></a>");
  scanner.Execute();
  EXPECT_EQ(log.Lines(), (Lines{"prolog 1.0|Shift_JIS|no", "start a [v={Shift_JIS:<x} w={Shift_JIS:1}]",
                                "text {Shift_JIS:t}", "cdata {Shift_JIS:c}", "end a"}));
}

// Unassigned handlers are skipped, and a second Execute rescans the same buffer from its start, so
// the meter is seen twice. Inside the handler the parser's CurName equals the reported name.
TEST(TXmlScanner, RaisesOnlyAssignedEventsAndCanRunAgain) {
  const std::string document = "<?xml version='1.0'?><!--c--><?p?><skin><meter left='1'/>text</skin>";
  TXmlScanner scanner;
  Lines empties;
  scanner.OnEmptyTag = [&empties](TXmlScanner& sender, const std::string& name, const TAttrList& attributes) {
    EXPECT_EQ(sender.XmlParser().CurName(), name);
    empties.push_back(name + test::AttrText(attributes));
  };
  scanner.LoadFromBuffer(document);
  scanner.Execute();
  scanner.Execute();
  EXPECT_EQ(empties, (Lines{"meter[left=1]", "meter[left=1]"}));
}

// The exception leaves Execute after a and bad were handled, so c is never reached; the next
// Execute on the same buffer starts over and reports all three tags.
TEST(TXmlScanner, AnExceptionFromAHandlerLeavesExecuteAndTheScannerUsable) {
  TXmlScanner scanner;
  scanner.LoadFromBuffer("<a/><bad/><c/>");
  int calls = 0;
  scanner.OnEmptyTag = [&calls](TXmlScanner&, const std::string& name, const TAttrList&) {
    ++calls;
    if (name == "bad") throw std::runtime_error("'x' は整数ではありません");
  };
  EXPECT_THROW(scanner.Execute(), std::runtime_error);
  EXPECT_EQ(calls, 2) << "nothing after the failing tag is handled";

  // The log is built only after the failed run, so it records the second run alone.
  EventLog log(scanner);
  scanner.Execute();
  EXPECT_EQ(log.Lines(), (Lines{"empty a []", "empty bad []", "empty c []"}));
}

// Loading a buffer from inside a handler ends the current Execute after that handler returns; the
// new document is scanned only by the next Execute.
TEST(TXmlScanner, AHandlerThatLoadsAnotherDocumentEndsTheScan) {
  TXmlScanner scanner;
  Lines seen;
  scanner.OnEmptyTag = [&seen](TXmlScanner& sender, const std::string& name, const TAttrList&) {
    seen.push_back(name);
    if (name == "a") sender.LoadFromBuffer("<z/>");
  };
  scanner.LoadFromBuffer("<a/><b/>");
  scanner.Execute();
  EXPECT_EQ(seen, (Lines{"a"}));
  scanner.Execute();
  EXPECT_EQ(seen, (Lines{"a", "z"}));

  // The same from inside a translation, in the middle of a tag.
  seen.clear();
  // Loading during translation of c's value ends the scan before c's empty tag is raised, so only
  // b is seen.
  scanner.OnTranslateEncoding = [](TXmlScanner& sender, const std::string&, const std::string& source) {
    if (source == "reload") sender.LoadFromBuffer("<z/>");
    return source;
  };
  scanner.LoadFromBuffer("<b/><c v='reload'/><d/>");
  scanner.Execute();
  EXPECT_EQ(seen, (Lines{"b"}));
}

// CurStart and CurFinal are inclusive offsets: <a> spans 0 to 2, the text "  x " spans 3 to 6 with
// its blanks included, </a> 7 to 10 and the unclosed <b 11 to 12. Once Scan returns false,
// CurPartType is None.
TEST(TXmlScanner, ReportsPartPositionsInTheBuffer) {
  TXmlScanner scanner;
  scanner.LoadFromBuffer("<a>  x </a><b");
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  TXmlParser& parser = scanner.XmlParser();
  parser.StartScan();
  while (parser.Scan()) spans.emplace_back(parser.CurStart(), parser.CurFinal());
  EXPECT_EQ(spans, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 2}, {3, 6}, {7, 10}, {11, 12}}));
  EXPECT_EQ(parser.CurPartType(), TPartType::None);
}

}  // namespace
}  // namespace kesto
