// The scanner reading files: whole-file loading, unreadable files, and the
// encoding that carries over from one file to the next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "event_log.h"
#include "support/temp_dir.h"
#include "xml/xml_scanner.h"

namespace kesto {
namespace {

using test::EventLog;
using Lines = std::vector<std::string>;

// The fixture root comes from the KESTO_FIXTURES macro; the result is that root followed by
// "/xml/" and the name.
std::string Fixture(const std::string& name) { return std::string(KESTO_FIXTURES) + "/xml/" + name; }

// The log is built on the scanner before the file is set and executed, so its lines cover the
// whole run; it lives only for this call.
Lines EventsOfFile(TXmlScanner& scanner, const std::string& path) {
  EventLog log(scanner);
  scanner.SetFilename(path);
  scanner.Execute();
  return log.Lines();
}

// The prolog declares UTF-8, so non-ASCII attribute text comes out translated: the title's é
// arrives as the single byte E9. Attributes are listed sorted by name.
TEST(ScannerFiles, ReadsASkinFileWhole) {
  TXmlScanner scanner;
  const Lines events = EventsOfFile(scanner, Fixture("skin.xml"));
  // Filename reports the path exactly as it was set.
  EXPECT_EQ(scanner.Filename(), Fixture("skin.xml"));
  EXPECT_EQ(events, (Lines{
                        "prolog 1.0|UTF-8|no",
                        "comment <!-- Kestomon skin: a CPU meter and a graph -->",
                        "start skin [author=Kesto-san email=kesto@example.invalid title=Caf\xE9 & \xBF\xBF\xBF "
                        "url=http://example.invalid/?a=1&b=2 version=1.0]",
                        "empty window [background=back.bmp transparentcolor=FF00FF]",
                        "empty meter [data=cpu format=0 left=40 suffix=percent.bmp top=12]",
                        "empty graph [bottom=62 data=mem_usage gridcolor=004000 gridsize=15 left=4 linecolor=00FF00 "
                        "right=104 top=30 type=line]",
                        "empty button [action=settime bottom=86 down=down.bmp left=4 over=over.bmp right=20 "
                        "tooltip=\xBF\xBF\xBF\xBF\xBF\xBF\xBF top=70 up=up.bmp]",
                        "end skin",
                    }));
}

// A missing file, a folder path and an empty name all count as unreadable. Loading the skin first
// makes each case show that a failed load drops the earlier document and does not merely find
// nothing.
TEST(ScannerFiles, AFileThatCannotBeReadGivesAnEmptyDocument) {
  test::TempDir dir;
  struct Case {
    const char* name;
    std::string path;
  } cases[] = {
      {"missing file", dir.File("missing.xml")},
      {"a folder", dir.Path()},
      {"empty file name", ""},
  };
  for (const Case& c : cases) {
    TXmlScanner scanner;
    scanner.SetFilename(Fixture("skin.xml"));  // the previous document must go
    EXPECT_TRUE(EventsOfFile(scanner, c.path).empty()) << c.name;
    EXPECT_EQ(scanner.Filename(), "") << c.name;
    EXPECT_TRUE(scanner.XmlParser().Document().empty()) << c.name;
  }
}

// Unlike an unreadable file, an empty but readable file keeps its path in Filename while still
// giving no events.
TEST(ScannerFiles, AnEmptyFileLoadsAsAnEmptyDocument) {
  test::TempDir dir;
  TXmlScanner scanner;
  EXPECT_TRUE(EventsOfFile(scanner, dir.Write("empty.xml", "")).empty());
  EXPECT_EQ(scanner.Filename(), dir.File("empty.xml"));
}

// Only the tag before the zero byte is reported; nothing after it is scanned.
TEST(ScannerFiles, AZeroByteInTheFileEndsTheDocument) {
  TXmlScanner scanner;
  EXPECT_EQ(EventsOfFile(scanner, Fixture("zero_byte.xml")), (Lines{"empty a []"}));
}

TEST(ScannerFiles, TheCurrentEncodingCarriesOverToTheNextFile) {
  const std::string utf8Title = "Caf\xC3\xA9";
  struct Case {
    const char* name;
    std::vector<std::string> before;  // files scanned first, in order
    std::string title;                // of no_declaration.xml afterwards
  } cases[] = {
      {"a first file without declaration passes the bytes", {}, utf8Title},
      {"after a UTF-8 file it is translated from UTF-8", {"skin.xml"}, "Caf\xE9"},
      {"after a Shift_JIS file the bytes pass", {"skin.xml", "shift_jis.xml"}, utf8Title},
      {"an unreadable file in between changes nothing", {"skin.xml", "missing.xml"}, "Caf\xE9"},
  };
  for (const Case& c : cases) {
    TXmlScanner scanner;
    // Earlier files are only executed; their events are not watched.
    for (const std::string& file : c.before) {
      scanner.SetFilename(Fixture(file));
      scanner.Execute();
    }
    std::string title;
    // Assigned after the earlier runs, so only no_declaration.xml reaches it; each empty tag
    // overwrites title, leaving the last one's value.
    scanner.OnEmptyTag = [&title](TXmlScanner&, const std::string&, const TAttrList& a) { title = a.Value("title"); };
    scanner.SetFilename(Fixture("no_declaration.xml"));
    scanner.Execute();
    EXPECT_EQ(title, c.title) << c.name;
  }
}

// SetFilename alone, without Execute, already resets the scanner: Normalize goes back on and
// Encoding and XmlVersion are emptied, while CurEncoding keeps Shift_JIS.
TEST(ScannerFiles, LoadingClearsTheDeclarationAndSwitchesNormalizeOn) {
  TXmlScanner scanner;
  scanner.SetFilename(Fixture("shift_jis.xml"));
  scanner.Execute();
  EXPECT_EQ(scanner.XmlParser().Encoding(), "Shift_JIS");
  // Normalize is turned off here so the check after the next load can show that loading switches
  // it back on.
  scanner.SetNormalize(false);

  scanner.SetFilename(Fixture("no_declaration.xml"));
  EXPECT_TRUE(scanner.Normalize());
  EXPECT_EQ(scanner.XmlParser().Encoding(), "");
  EXPECT_EQ(scanner.XmlParser().XmlVersion(), "");
  EXPECT_EQ(scanner.XmlParser().CurEncoding(), "Shift_JIS") << "kept for the next document";
}

}  // namespace
}  // namespace kesto
