// Scanning speed of a 1 MB skin-like file, in bytes per second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "xml/xml_scanner.h"

namespace {

using kesto::TAttrList;
using kesto::TXmlScanner;

// Skin elements over and over, with comments, text, references and UTF-8
// texts (which the default translation turns into Windows-1252), to `size` bytes.
std::string SkinLikeDocument(std::size_t size) {
  // The header says UTF-8, and the title holds non-ASCII UTF-8 bytes for the default translation
  // to handle.
  std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<skin title=\"Caf\xC3\xA9\" author=\"kesto\">\n";
  // One group is appended per turn until `size` is reached, so the document ends slightly past it
  // plus the closing tag. The throughput counts use Document().size(), which includes both.
  for (int i = 0; doc.size() < size; ++i) {
    // i % 1000 keeps every number to three digits or fewer.
    const std::string n = std::to_string(i % 1000);
    doc += "  <!-- element group " + n + " -->\n";
    doc += "  <meter data=\"cpu\" top=\"" + n + "\" left=\"" + n +
           "\" right=\"120\" center=\"0\"\n"
           "         transparentcolor=\"000000\" format=\"0.00\" suffix=\"percent.bmp\"/>\n";
    doc +=
        "  <graph type=\"area\" data=\"net_in\" left=\"4\" top=\"30\" right=\"104\" bottom=\"62\"\n"
        "         linecolor=\"00FF00\" gridcolor=\"004000\" gridsize=\"16\" direction=\"lefttoright\"/>\n";
    // The tooltip mixes multibyte UTF-8 with an entity and a numeric character reference.
    doc +=
        "  <button action=\"settime\" up=\"up.bmp\" over=\"over.bmp\" down=\"down.bmp\" left=\"4\" top=\"70\"\n"
        "          right=\"20\" bottom=\"86\" tooltip=\"\xE6\x99\x82\xE5\x88\xBB &amp; &#65;\"/>\n";
    doc += "  <note>  some   text &lt;" + n + "&gt;  </note>\n";
  }
  return doc + "</skin>\n";
}

class OneMegabyteFile {
 public:
  OneMegabyteFile() : path_(std::filesystem::temp_directory_path() / "kestomon-bench-skin.xml") {
    // 1 << 20 is a target of 1048576 bytes.
    document_ = SkinLikeDocument(1 << 20);
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before any scan.
    std::ofstream(path_, std::ios::binary) << document_;
  }
  ~OneMegabyteFile() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  std::string Path() const { return path_.string(); }
  const std::string& Document() const { return document_; }

 private:
  std::filesystem::path path_;
  std::string document_;
};

const OneMegabyteFile& File() {
  // This is built on first use and shared by both file benchmarks. At program exit its destructor
  // removes the file.
  static const OneMegabyteFile file;
  return file;
}

// What the skin loader does: looks at every attribute of every element.
void AssignSkinHandlers(TXmlScanner& scanner, std::size_t& sink) {
  // One handler serves both start and empty tags. It adds the name and attribute lengths into
  // `sink`, so the attribute work cannot be optimised away.
  const auto element = [&sink](TXmlScanner&, const std::string& name, const TAttrList& attributes) {
    sink += name.size();
    for (const auto& attr : attributes) sink += attr.Name.size() + attr.Value.size();
  };
  scanner.OnStartTag = element;
  scanner.OnEmptyTag = element;
}

void BM_ScanOneMegabyteFile(benchmark::State& state) {
  const OneMegabyteFile& file = File();
  TXmlScanner scanner;
  std::size_t sink = 0;
  AssignSkinHandlers(scanner, sink);
  for (auto _ : state) {
    // The filename is set again each iteration, so each timing includes reading the file from
    // disk.
    scanner.SetFilename(file.Path());
    scanner.Execute();
  }
  benchmark::DoNotOptimize(sink);
  // Iterations times document size gives the bytes-per-second figure.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.Document().size()));
}
BENCHMARK(BM_ScanOneMegabyteFile)->Unit(benchmark::kMillisecond);

// The scan alone, the document already in memory.
void BM_ScanOneMegabyteInMemory(benchmark::State& state) {
  const OneMegabyteFile& file = File();
  TXmlScanner scanner;
  std::size_t sink = 0;
  AssignSkinHandlers(scanner, sink);
  // The buffer is loaded once, outside the timed loop; each Execute then scans it again.
  scanner.LoadFromBuffer(file.Document());
  for (auto _ : state) scanner.Execute();
  benchmark::DoNotOptimize(sink);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.Document().size()));
}
BENCHMARK(BM_ScanOneMegabyteInMemory)->Unit(benchmark::kMillisecond);

// One tag with many attributes: the attribute list must stay n log n.
void BM_ManyAttributesInOneTag(benchmark::State& state) {
  // The result is <t a="0" a="1" ... /> with range(0) attributes, all of them named alike.
  std::string doc = "<t";
  for (int i = 0; i < state.range(0); ++i) doc += " a=\"" + std::to_string(i) + "\"";
  doc += "/>";
  TXmlScanner scanner;
  std::size_t sink = 0;
  AssignSkinHandlers(scanner, sink);
  scanner.LoadFromBuffer(doc);
  for (auto _ : state) scanner.Execute();
  benchmark::DoNotOptimize(sink);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
  state.SetComplexityN(state.range(0));
}
// With multiplier 10, the sizes run are 1000, 10000 and 100000. Complexity() fits a curve to them
// using SetComplexityN.
BENCHMARK(BM_ManyAttributesInOneTag)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

// The library supplies main().
BENCHMARK_MAIN();
