#pragma once
// Records every event a scanner raises as one readable line, so that a test
// compares a whole document's events with one list.
#include <string>
#include <vector>

#include "xml/xml_scanner.h"

namespace kesto::test {

// "[name=value name=value]" in list order.
inline std::string AttrText(const TAttrList& list) {
  std::string text = "[";
  for (std::size_t i = 0; i < list.Count(); ++i) {
    if (i > 0) text += ' ';
    text += list.Name(i) + "=" + list.Value(i);
  }
  return text + "]";
}

class EventLog {
 public:
  // Assigns every event of `scanner` (the translation and the external
  // entity loader stay unassigned: they are not events of the document).
  explicit EventLog(TXmlScanner& scanner) {
    scanner.OnXmlProlog = [this](TXmlScanner&, const std::string& v, const std::string& e, bool s) {
      Add("prolog " + v + "|" + e + "|" + (s ? "yes" : "no"));
    };
    scanner.OnComment = [this](TXmlScanner&, const std::string& c) { Add("comment " + c); };
    scanner.OnPI = [this](TXmlScanner&, const std::string& t, const std::string& c, const TAttrList& a) {
      Add("pi " + t + "|" + c + "|" + AttrText(a));
    };
    scanner.OnDtdRead = [this](TXmlScanner&, const std::string& root) { Add("dtd " + root); };
    scanner.OnStartTag = [this](TXmlScanner&, const std::string& n, const TAttrList& a) {
      Add("start " + n + " " + AttrText(a));
    };
    scanner.OnEmptyTag = [this](TXmlScanner&, const std::string& n, const TAttrList& a) {
      Add("empty " + n + " " + AttrText(a));
    };
    scanner.OnEndTag = [this](TXmlScanner&, const std::string& n) { Add("end " + n); };
    scanner.OnContent = [this](TXmlScanner&, const std::string& c) { Add("text " + c); };
    scanner.OnCData = [this](TXmlScanner&, const std::string& c) { Add("cdata " + c); };
    scanner.OnElement = [this](TXmlScanner&, const TElemDef& d) { Add("element " + d.Name + "|" + d.Definition); };
    scanner.OnAttList = [this](TXmlScanner&, const TElemDef& d) { Add("attlist " + d.Name + "|" + d.Definition); };
    scanner.OnEntity = [this](TXmlScanner&, const TEntityDef& d) {
      Add(std::string("entity ") + (d.IsParameterEntity ? "%" : "") + d.Name + "|" + d.Value + "|" + d.SystemId + "|" +
          d.PublicId + "|" + d.NotationName);
    };
    scanner.OnNotation = [this](TXmlScanner&, const TNotationDef& d) {
      Add("notation " + d.Name + "|" + d.SystemId + "|" + d.PublicId);
    };
    scanner.OnDtdError = [this](TXmlScanner&, std::size_t pos) { Add("dtderror " + std::to_string(pos)); };
  }

  const std::vector<std::string>& Lines() const { return lines_; }
  void Clear() { lines_.clear(); }

 private:
  void Add(std::string line) { lines_.push_back(std::move(line)); }
  std::vector<std::string> lines_;
};

// The events of `document` scanned from memory with a fresh scanner.
inline std::vector<std::string> EventsOf(const std::string& document, bool normalize = true) {
  TXmlScanner scanner;
  EventLog log(scanner);
  scanner.LoadFromBuffer(document);
  scanner.SetNormalize(normalize);
  scanner.Execute();
  return log.Lines();
}

}  // namespace kesto::test
