#pragma once
// A lenient, non-validating XML parser over one document held in memory:
// each call to Scan() finds the next part (declaration, comment, processing
// instruction, document type declaration, tag, text, CDATA section) and
// leaves it in the Cur* fields. Whatever is not terminated runs to the end
// of the document; nothing in a document is ever an error.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "xml/attr_list.h"
#include "xml/dtd_defs.h"

namespace kesto {

// Part kinds, with their codes 1 to 9.
enum class TPartType {
  None = 0,
  XmlProlog = 1,
  Comment = 2,
  PI = 3,
  Dtd = 4,
  StartTag = 5,
  EmptyTag = 6,
  EndTag = 7,
  Content = 8,
  CData = 9,
};

class TXmlParser {
 public:
  TXmlParser() = default;
  virtual ~TXmlParser() = default;
  TXmlParser(const TXmlParser&) = delete;
  TXmlParser& operator=(const TXmlParser&) = delete;

  // Reads the whole file. A file that cannot be opened or read leaves an
  // empty document and an empty source; false tells that it happened.
  bool LoadFromFile(const std::string& path);
  // Takes a copy of `bytes` as the document; the source stays empty.
  void LoadFromBuffer(std::string_view bytes);
  // Empties the document and the declaration values; Normalize becomes true.
  // The current encoding is kept: it carries over to the next document.
  void Clear();

  // Starts the scan again at the beginning of the document.
  void StartScan();
  // Finds the next part; false at the end of the document (the first zero byte).
  bool Scan();

  // The file name of the document, empty when none is loaded.
  const std::string& Source() const { return source_; }
  // The document up to (not including) its first zero byte.
  std::string_view Document() const { return doc_; }

  // From the document's XML declaration.
  const std::string& XmlVersion() const { return xmlVersion_; }
  const std::string& Encoding() const { return encoding_; }
  bool Standalone() const { return standalone_; }

  // The encoding values are translated from; set only by an XML declaration.
  const std::string& CurEncoding() const { return curEncoding_; }
  void SetCurEncoding(std::string encoding) { curEncoding_ = std::move(encoding); }

  // Text content is trimmed and its blank runs reduced to one space.
  bool Normalize = true;

  // The current part. Positions are offsets into Document(); CurFinal is
  // the part's last byte.
  TPartType CurPartType() const { return curPartType_; }
  const std::string& CurName() const { return curName_; }
  const std::string& CurContent() const { return curContent_; }
  std::size_t CurStart() const { return curStart_; }
  std::size_t CurFinal() const { return curFinal_; }
  const TAttrList& CurAttr() const { return curAttr_; }

  // Counts the documents loaded so far, so that a caller can tell that the
  // document was replaced under it.
  unsigned LoadCount() const { return loadCount_; }

 protected:
  // A parser holding the external entity (here: an external subset) with
  // these identifiers, or nullptr. The base loads nothing: a document never
  // makes the parser open files on its own.
  virtual std::unique_ptr<TXmlParser> LoadExternalEntity(const std::string& systemId, const std::string& publicId,
                                                         const std::string& notationId);
  // Translates a text by the current encoding: from UTF-8 to Windows-1252
  // when it is exactly "UTF-8", unchanged otherwise.
  virtual std::string TranslateEncoding(const std::string& source);
  // Called for every declaration (or unreadable text) inside a document
  // type declaration; the base ignores them.
  virtual void DtdElementFound(const TDtdDeclaration& declaration);

 private:
  void ResetPart(std::size_t start);
  void ScanXmlProlog();
  void ScanPI();
  void ScanComment();
  void ScanDoctype();
  void ScanCData();
  void ScanTag();
  // False when the text is empty after normalising: no part at all.
  bool ScanText();
  std::string ProcessValue(std::string_view value);
  void FinishAt(std::size_t final);

  std::string buffer_;    // the file's bytes and a zero byte
  std::string_view doc_;  // buffer_ up to its first zero byte
  std::string source_;
  std::string xmlVersion_;
  std::string encoding_;
  bool standalone_ = false;
  std::string curEncoding_;
  unsigned loadCount_ = 0;

  std::size_t next_ = 0;  // where the next part starts
  TPartType curPartType_ = TPartType::None;
  std::string curName_;
  std::string curContent_;
  std::size_t curStart_ = 0;
  std::size_t curFinal_ = 0;
  TAttrList curAttr_;
};

}  // namespace kesto
