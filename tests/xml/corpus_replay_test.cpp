// Replays every input the fuzzer kept, so that what once went wrong stays fixed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "scan_checks.h"
#include "xml/xml_scanner.h"

namespace kesto {
namespace {

TEST(FuzzCorpus, EveryInputScansInsideItsBounds) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(KESTO_XML_CORPUS))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty()) << "no corpus in " << KESTO_XML_CORPUS;
  for (const auto& file : files) {
    TXmlScanner scanner;
    scanner.SetFilename(file.string());
    ASSERT_EQ(scanner.Filename(), file.string());
    test::ScanChecked(scanner, file.filename().string());
    // A second run of the same scanner, now without normalizing.
    scanner.SetNormalize(false);
    test::ScanChecked(scanner, file.filename().string() + " (not normalized)");
  }
}

}  // namespace
}  // namespace kesto
