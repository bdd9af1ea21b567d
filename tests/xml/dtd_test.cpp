// Document type declarations are read past whole; their declarations are
// reported, and nothing inside them is taken for a tag.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "event_log.h"
#include "xml/xml_scanner.h"

namespace kesto {
namespace {

using test::EventsOf;
using Lines = std::vector<std::string>;

// EventsOf records events in the order they are raised. Every declaration in the internal subset
// is reported before "dtd root", which comes only once the whole declaration has been read. The
// dtderror numbers are byte offsets of stray text. In "<!DOCTYPE s [ junk", the word "junk" starts
// at 14 and is reported once, not once per character.
TEST(DocumentTypeDeclaration, IsSkippedWithItsInternalSubset) {
  struct Case {
    const char* name;
    std::string document;
    Lines events;
  } cases[] = {
      {"plain", "<!DOCTYPE skin><skin/>", {"dtd skin", "empty skin []"}},
      {"external identifiers are not loaded",
       "<!DOCTYPE skin PUBLIC \"-//K//S\" 'skin.dtd'><skin/>",
       {"dtd skin", "empty skin []"}},
      {"internal subset with every kind of declaration",
       "<!DOCTYPE skin [\n"
       "  <!ELEMENT skin (meter|graph)*>\n"
       "  <!ATTLIST meter left CDATA \"0\" top CDATA #REQUIRED>\n"
       "  <!ENTITY title \"<meter left='9'/>\">\n"
       "  <!ENTITY % part SYSTEM \"part.ent\">\n"
       "  <!ENTITY logo PUBLIC \"-//K//L\" \"logo.bmp\" NDATA bmp>\n"
       "  <!NOTATION bmp SYSTEM \"image/bmp\">\n"
       "  %part;\n"
       "]>\n"
       "<skin/>",
       {"element skin|(meter|graph)*", "attlist meter|left CDATA \"0\" top CDATA #REQUIRED",
        "entity title|<meter left='9'/>|||", "entity %part||part.ent||", "entity logo||logo.bmp|-//K//L|bmp",
        "notation bmp|image/bmp|", "dtd skin", "empty skin []"}},
      {"> and ] inside literals, comments and processing instructions end nothing",
       "<!DOCTYPE s [<!ENTITY a ']>'><!-- <fake/> ]> --><?pi ]> ?><!ENTITY b \"x>\">]><s/>",
       {"entity a|]>|||", "entity b|x>|||", "dtd s", "empty s []"}},
      {"stray text in the subset is reported once and passed",
       "<!DOCTYPE s [ junk <x/> <!BOGUS y> ]><s/>",
       {"dtderror 14", "dtderror 19", "dtderror 24", "dtd s", "empty s []"}},
      {"an unterminated subset runs to the end without tags",
       "<!DOCTYPE s [<!ENTITY a 'x'> <a/>",
       {"entity a|x|||", "dtderror 29", "dtd s"}},
      {"an unterminated literal runs to the end", "<!DOCTYPE s [<!ENTITY a '><a/>", {"entity a|><a/>|||", "dtd s"}},
  };
  // The whole event list is compared, so an extra event, such as a tag found inside the subset,
  // fails the case.
  for (const Case& c : cases) EXPECT_EQ(EventsOf(c.document), c.events) << c.name;
}

// Only the loader assigned to OnLoadExternal supplies the external subset.
TEST(DocumentTypeDeclaration, TheExternalSubsetComesFromTheAssignedLoader) {
  TXmlScanner scanner;
  test::EventLog log(scanner);
  std::vector<std::string> asked;
  // The loader receives the system and public identifiers and returns a parser whose text is read
  // as the external subset. The last argument is unused here.
  scanner.OnLoadExternal = [&asked](TXmlScanner&, const std::string& systemId, const std::string& publicId,
                                    const std::string&) {
    asked.push_back(systemId + "|" + publicId);
    auto parser = std::make_unique<TXmlParser>();
    parser->LoadFromBuffer("<!ELEMENT skin ANY>");
    return parser;
  };
  scanner.LoadFromBuffer("<!DOCTYPE skin SYSTEM 'skin.dtd' [<!ELEMENT meter EMPTY>]><skin/>");
  scanner.Execute();
  // The loader is asked exactly once, with system id "skin.dtd" and an empty public id.
  EXPECT_EQ(asked, (std::vector<std::string>{"skin.dtd|"}));
  // The internal subset's declaration (meter) is reported before the external one (skin).
  EXPECT_EQ(log.Lines(), (Lines{"element meter|EMPTY", "element skin|ANY", "dtd skin", "empty skin []"}));
}

}  // namespace
}  // namespace kesto
