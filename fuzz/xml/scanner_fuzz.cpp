// Feeds arbitrary bytes to the XML scanner as a document (and once more as
// its own external subset). Besides the sanitizers' checks it stops on any
// broken promise: a part outside the document or out of order, an attribute
// list out of name order.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "xml/xml_scanner.h"

namespace {

using kesto::TAttrList;
using kesto::TXmlParser;
using kesto::TXmlScanner;

void Require(bool promise) {
  if (!promise) __builtin_trap();
}

void CheckSorted(TXmlScanner&, const std::string&, const TAttrList& list) {
  for (std::size_t i = 1; i < list.Count(); ++i) Require(!(list.Name(i) < list.Name(i - 1)));
  Require(list.Name(list.Count()).empty());
}

void CheckParts(TXmlParser& parser) {
  const std::size_t size = parser.Document().size();
  std::size_t next = 0;
  parser.StartScan();
  while (parser.Scan()) {
    Require(parser.CurStart() >= next);
    Require(parser.CurStart() <= parser.CurFinal());
    Require(parser.CurFinal() < size);
    next = parser.CurFinal() + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TXmlScanner scanner;
  scanner.LoadFromBuffer(bytes);
  CheckParts(scanner.XmlParser());

  std::size_t seen = 0;
  const auto text = [&seen](TXmlScanner&, const std::string& s) { seen += s.size(); };
  scanner.OnStartTag = CheckSorted;
  scanner.OnEmptyTag = CheckSorted;
  scanner.OnPI = [](TXmlScanner& s, const std::string&, const std::string&, const TAttrList& a) {
    CheckSorted(s, {}, a);
  };
  scanner.OnEndTag = text;
  scanner.OnContent = text;
  scanner.OnCData = text;
  scanner.OnComment = text;
  scanner.OnDtdRead = text;
  scanner.OnXmlProlog = [&seen](TXmlScanner&, const std::string& v, const std::string& e, bool) {
    seen += v.size() + e.size();
  };
  scanner.OnElement = [&seen](TXmlScanner&, const kesto::TElemDef& d) { seen += d.Name.size(); };
  scanner.OnEntity = [&seen](TXmlScanner&, const kesto::TEntityDef& d) { seen += d.Value.size(); };
  scanner.OnDtdError = [size](TXmlScanner&, std::size_t pos) { Require(pos < size); };
  scanner.OnLoadExternal = [bytes](TXmlScanner&, const std::string&, const std::string&, const std::string&) {
    auto external = std::make_unique<TXmlParser>();
    external->LoadFromBuffer(bytes);
    return external;
  };
  scanner.Execute();

  // Again without normalizing, the encoding now carried over from the first run.
  scanner.SetNormalize(false);
  scanner.Execute();
  return 0;
}
