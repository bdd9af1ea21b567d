#pragma once
// Checks that hold for every document, however malformed: used by the
// robustness tests and by the replay of the fuzzing corpus.
#include <gtest/gtest.h>

#include <string>

#include "xml/xml_scanner.h"

namespace kesto::test {

// Scans the loaded document part by part and checks that the parts follow
// each other inside the document, then runs the scanner's events with
// checks on what they hand over. Returns the number of parts.
inline std::size_t ScanChecked(TXmlScanner& scanner, const std::string& what) {
  TXmlParser& parser = scanner.XmlParser();
  const std::size_t size = parser.Document().size();
  std::size_t parts = 0;
  std::size_t next = 0;
  parser.StartScan();
  while (parser.Scan()) {
    ++parts;
    EXPECT_GE(parser.CurStart(), next) << what << ": a part begins before the end of the previous one";
    EXPECT_LE(parser.CurStart(), parser.CurFinal()) << what;
    EXPECT_LT(parser.CurFinal(), size) << what << ": a part ends outside the document";
    next = parser.CurFinal() + 1;
    if (::testing::Test::HasFailure()) return parts;
  }
  auto sorted = [&what](TXmlScanner&, const std::string&, const TAttrList& list) {
    for (std::size_t i = 1; i < list.Count(); ++i)
      EXPECT_LE(list.Name(i - 1), list.Name(i)) << what << ": attributes out of name order";
  };
  std::size_t events = 0;
  scanner.OnStartTag = sorted;
  scanner.OnEmptyTag = sorted;
  scanner.OnEndTag = [&events](TXmlScanner&, const std::string&) { ++events; };
  scanner.OnContent = [&events](TXmlScanner&, const std::string&) { ++events; };
  scanner.OnCData = [&events](TXmlScanner&, const std::string&) { ++events; };
  scanner.OnComment = [&events](TXmlScanner&, const std::string&) { ++events; };
  scanner.OnPI = [&events](TXmlScanner&, const std::string&, const std::string&, const TAttrList&) { ++events; };
  scanner.OnDtdRead = [&events](TXmlScanner&, const std::string&) { ++events; };
  scanner.OnXmlProlog = [&events](TXmlScanner&, const std::string&, const std::string&, bool) { ++events; };
  scanner.OnDtdError = [&events, size](TXmlScanner&, std::size_t pos) {
    ++events;
    EXPECT_LT(pos, size);
  };
  scanner.Execute();
  return parts;
}

}  // namespace kesto::test
