/*
 * Connects a parser to the scanner's events. TScannerXmlParser sends the parser's hooks to the
 * scanner: external entities, translation and DTD declarations. Execute drives the parser's Scan
 * loop and hands each part to one When* operation. That operation raises its event only when the
 * event is assigned. The parser's load count lets Execute stop as soon as any handler replaces the
 * document.
 */
#include "xml/xml_scanner.h"

namespace kesto {

// The scanner's parser: external entities and translations go through the
// scanner's events when they are assigned, declarations become events.
class TScannerXmlParser final : public TXmlParser {
 public:
  explicit TScannerXmlParser(TXmlScanner& scanner) : scanner_(scanner) {}

 protected:
  std::unique_ptr<TXmlParser> LoadExternalEntity(const std::string& systemId, const std::string& publicId,
                                                 const std::string& notationId) override {
    // The handler's parser is returned as it is; ScanDoctype then reads declarations from its
    // Document starting at offset 0, and nullptr means no external subset.
    if (scanner_.OnLoadExternal) return scanner_.OnLoadExternal(scanner_, systemId, publicId, notationId);
    return TXmlParser::LoadExternalEntity(systemId, publicId, notationId);
  }

  std::string TranslateEncoding(const std::string& source) override {
    // An assigned handler replaces the built-in UTF-8 to Windows-1252 step entirely and gets the
    // encoding from the latest XML declaration.
    if (scanner_.OnTranslateEncoding) return scanner_.OnTranslateEncoding(scanner_, CurEncoding(), source);
    return TXmlParser::TranslateEncoding(source);
  }

  void DtdElementFound(const TDtdDeclaration& d) override {
    // These calls happen inside Scan, after the whole DOCTYPE has been read and before Execute
    // raises WhenDtdRead for that part; Element and AttList both carry d.Element.
    switch (d.Kind) {
      case TDtdDeclKind::Element: scanner_.WhenElement(d.Element); break;
      case TDtdDeclKind::AttList: scanner_.WhenAttList(d.Element); break;
      case TDtdDeclKind::Entity: scanner_.WhenEntity(d.Entity); break;
      case TDtdDeclKind::Notation: scanner_.WhenNotation(d.Notation); break;
      case TDtdDeclKind::Error: scanner_.WhenDtdError(d.Pos); break;
    }
  }

 private:
  // This stays valid because the scanner owns this parser through parser_ and so outlives it.
  TXmlScanner& scanner_;
};

TXmlScanner::TXmlScanner() : parser_(std::make_unique<TScannerXmlParser>(*this)) {}

TXmlScanner::~TXmlScanner() = default;

// The false result of LoadFromFile is dropped; a failed load shows up only as an empty Filename
// and an empty document.
void TXmlScanner::SetFilename(const std::string& path) { parser_->LoadFromFile(path); }

const std::string& TXmlScanner::Filename() const { return parser_->Source(); }

void TXmlScanner::LoadFromBuffer(std::string_view bytes) { parser_->LoadFromBuffer(bytes); }

bool TXmlScanner::Normalize() const { return parser_->Normalize; }

// Each load resets Normalize to true, so a value set here only holds when it is set after loading.
void TXmlScanner::SetNormalize(bool normalize) { parser_->Normalize = normalize; }

void TXmlScanner::Execute() {
  TXmlParser& p = *parser_;
  // Execute rewinds to the document start, so a scan cut short earlier, by a throw or a reload, is
  // not resumed.
  p.StartScan();
  // A handler (or a translation) that loads another document ends this
  // scan: the parts found so far belong to a document that is gone.
  const unsigned document = p.LoadCount();
  // The count is checked on both sides of Scan. Before Scan it catches a load by the previous
  // part's event; after Scan it catches a load during Scan itself, through translation, an
  // external entity or DTD events, whose part would belong to the new document.
  while (p.LoadCount() == document && p.Scan() && p.LoadCount() == document) {
    switch (p.CurPartType()) {
      // The declaration values come from the parser's stored fields, not from CurAttr.
      case TPartType::XmlProlog: WhenXmlProlog(p.XmlVersion(), p.Encoding(), p.Standalone()); break;
      case TPartType::Comment: WhenComment(p.CurContent()); break;
      case TPartType::PI: WhenPI(p.CurName(), p.CurContent(), p.CurAttr()); break;
      case TPartType::Dtd: WhenDtdRead(p.CurName()); break;
      case TPartType::StartTag: WhenStartTag(p.CurName(), p.CurAttr()); break;
      case TPartType::EmptyTag: WhenEmptyTag(p.CurName(), p.CurAttr()); break;
      case TPartType::EndTag: WhenEndTag(p.CurName()); break;
      case TPartType::Content: WhenContent(p.CurContent()); break;
      case TPartType::CData: WhenCData(p.CurContent()); break;
      // Scan returns true only after setting a real kind, so None is not reached here; it is
      // listed only so that every kind is handled.
      case TPartType::None: break;
    }
  }
}

void TXmlScanner::WhenXmlProlog(const std::string& xmlVersion, const std::string& encoding, bool standalone) {
  if (OnXmlProlog) OnXmlProlog(*this, xmlVersion, encoding, standalone);
}
void TXmlScanner::WhenComment(const std::string& comment) {
  if (OnComment) OnComment(*this, comment);
}
void TXmlScanner::WhenPI(const std::string& target, const std::string& content, const TAttrList& attributes) {
  if (OnPI) OnPI(*this, target, content, attributes);
}
void TXmlScanner::WhenDtdRead(const std::string& rootElementName) {
  if (OnDtdRead) OnDtdRead(*this, rootElementName);
}
void TXmlScanner::WhenStartTag(const std::string& tagName, const TAttrList& attributes) {
  if (OnStartTag) OnStartTag(*this, tagName, attributes);
}
void TXmlScanner::WhenEmptyTag(const std::string& tagName, const TAttrList& attributes) {
  if (OnEmptyTag) OnEmptyTag(*this, tagName, attributes);
}
void TXmlScanner::WhenEndTag(const std::string& tagName) {
  if (OnEndTag) OnEndTag(*this, tagName);
}
void TXmlScanner::WhenContent(const std::string& content) {
  if (OnContent) OnContent(*this, content);
}
void TXmlScanner::WhenCData(const std::string& content) {
  if (OnCData) OnCData(*this, content);
}
void TXmlScanner::WhenElement(const TElemDef& elemDef) {
  if (OnElement) OnElement(*this, elemDef);
}
void TXmlScanner::WhenAttList(const TElemDef& elemDef) {
  if (OnAttList) OnAttList(*this, elemDef);
}
void TXmlScanner::WhenEntity(const TEntityDef& entityDef) {
  if (OnEntity) OnEntity(*this, entityDef);
}
void TXmlScanner::WhenNotation(const TNotationDef& notationDef) {
  if (OnNotation) OnNotation(*this, notationDef);
}
void TXmlScanner::WhenDtdError(std::size_t errorPos) {
  if (OnDtdError) OnDtdError(*this, errorPos);
}

}  // namespace kesto
