#pragma once
// The event-driven face of the XML parser: give it a file, run Execute, and
// it raises one event per part of the document. Only assigned events are
// raised. An event handler may throw; the exception leaves Execute and the
// scanner stays usable (the next Execute starts afresh).
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "xml/attr_list.h"
#include "xml/dtd_defs.h"
#include "xml/xml_parser.h"

namespace kesto {

class TXmlScanner;

using TXmlPrologEvent = std::function<void(TXmlScanner& Sender, const std::string& XmlVersion,
                                           const std::string& Encoding, bool Standalone)>;
using TCommentEvent = std::function<void(TXmlScanner& Sender, const std::string& Comment)>;
using TPIEvent = std::function<void(TXmlScanner& Sender, const std::string& Target, const std::string& Content,
                                    const TAttrList& Attributes)>;
using TDtdEvent = std::function<void(TXmlScanner& Sender, const std::string& RootElementName)>;
// The attribute list belongs to the scanner and is valid only during the event.
using TStartTagEvent =
    std::function<void(TXmlScanner& Sender, const std::string& TagName, const TAttrList& Attributes)>;
using TEndTagEvent = std::function<void(TXmlScanner& Sender, const std::string& TagName)>;
using TContentEvent = std::function<void(TXmlScanner& Sender, const std::string& Content)>;
using TElementEvent = std::function<void(TXmlScanner& Sender, const TElemDef& ElemDef)>;
using TEntityEvent = std::function<void(TXmlScanner& Sender, const TEntityDef& EntityDef)>;
using TNotationEvent = std::function<void(TXmlScanner& Sender, const TNotationDef& NotationDef)>;
using TErrorEvent = std::function<void(TXmlScanner& Sender, std::size_t ErrorPos)>;
// Returns the parser holding the external entity, or nullptr for none.
using TExternalEvent = std::function<std::unique_ptr<TXmlParser>(
    TXmlScanner& Sender, const std::string& SystemId, const std::string& PublicId, const std::string& NotationId)>;
// Returns `Source` translated from `CurrentEncoding` into the program's text.
using TEncodingEvent =
    std::function<std::string(TXmlScanner& Sender, const std::string& CurrentEncoding, const std::string& Source)>;

class TXmlScanner {
 public:
  TXmlScanner();
  virtual ~TXmlScanner();
  TXmlScanner(const TXmlScanner&) = delete;
  TXmlScanner& operator=(const TXmlScanner&) = delete;

  // Setting the file name loads the file; a file that cannot be read gives
  // an empty document (Execute then raises nothing) and no error.
  void SetFilename(const std::string& path);
  // The source of the loaded document: empty when nothing could be loaded.
  const std::string& Filename() const;
  // Takes the document from memory instead of a file.
  void LoadFromBuffer(std::string_view bytes);

  // Text content is trimmed and its blank runs reduced; true after every load.
  bool Normalize() const;
  void SetNormalize(bool normalize);

  // Raises the events of the whole document, in document order.
  void Execute();

  TXmlParser& XmlParser() { return *parser_; }
  const TXmlParser& XmlParser() const { return *parser_; }

  TXmlPrologEvent OnXmlProlog;
  TCommentEvent OnComment;
  TPIEvent OnPI;
  TDtdEvent OnDtdRead;
  TStartTagEvent OnStartTag;
  TStartTagEvent OnEmptyTag;
  TEndTagEvent OnEndTag;
  TContentEvent OnContent;
  TContentEvent OnCData;
  TElementEvent OnElement;
  TElementEvent OnAttList;
  TEntityEvent OnEntity;
  TNotationEvent OnNotation;
  TErrorEvent OnDtdError;
  // When assigned, supplies the parser of an external entity; otherwise none is loaded.
  TExternalEvent OnLoadExternal;
  // When assigned, replaces the built-in translation of values, text and
  // CDATA (UTF-8 to Windows-1252 when the current encoding is "UTF-8").
  TEncodingEvent OnTranslateEncoding;

 protected:
  // One operation per event, each raising its event when assigned; a
  // derived scanner may handle the parts itself instead.
  virtual void WhenXmlProlog(const std::string& xmlVersion, const std::string& encoding, bool standalone);
  virtual void WhenComment(const std::string& comment);
  virtual void WhenPI(const std::string& target, const std::string& content, const TAttrList& attributes);
  virtual void WhenDtdRead(const std::string& rootElementName);
  virtual void WhenStartTag(const std::string& tagName, const TAttrList& attributes);
  virtual void WhenEmptyTag(const std::string& tagName, const TAttrList& attributes);
  virtual void WhenEndTag(const std::string& tagName);
  virtual void WhenContent(const std::string& content);
  virtual void WhenCData(const std::string& content);
  virtual void WhenElement(const TElemDef& elemDef);
  virtual void WhenAttList(const TElemDef& elemDef);
  virtual void WhenEntity(const TEntityDef& entityDef);
  virtual void WhenNotation(const TNotationDef& notationDef);
  virtual void WhenDtdError(std::size_t errorPos);

 private:
  friend class TScannerXmlParser;
  std::unique_ptr<TXmlParser> parser_;
};

}  // namespace kesto
