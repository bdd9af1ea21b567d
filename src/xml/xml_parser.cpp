#include "xml/xml_parser.h"

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "xml/attribute_reader.h"
#include "xml/dtd_reader.h"
#include "xml/windows1252.h"
#include "xml/xml_text.h"

namespace kesto {
namespace {

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// "<?xml" begins the XML declaration only as a whole word: a processing
// instruction such as "<?xml-stylesheet ...?>" must not set the encoding.
bool IsXmlDeclaration(std::string_view at) {
  if (!StartsWith(at, "<?xml")) return false;
  return at.size() == 5 || IsXmlBlank(at[5]) || at[5] == '?';
}

// Tag names end at a blank, "/", ">" (or the end of the document).
bool EndsTagName(char c) { return IsXmlBlank(c) || c == '/' || c == '>'; }

}  // namespace

bool TXmlParser::LoadFromFile(const std::string& path) {
  Clear();
  ++loadCount_;
  // Exactly the size the file has when opened is read: a file that is not a
  // regular file (a folder, a device that never ends) has none and fails.
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error) return false;
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  file.read(bytes.data(), static_cast<std::streamsize>(size));
  if (static_cast<std::uintmax_t>(file.gcount()) != size) return false;
  LoadFromBuffer(bytes);
  source_ = path;
  return true;
}

void TXmlParser::LoadFromBuffer(std::string_view bytes) {
  // Copied before clearing: `bytes` may be a view of the current document.
  std::string copy;
  copy.reserve(bytes.size() + 1);
  copy.assign(bytes);
  copy.push_back('\0');  // the scan ends at the first zero byte, always present
  Clear();
  ++loadCount_;
  buffer_ = std::move(copy);
  doc_ = std::string_view(buffer_.data(), buffer_.find('\0'));
}

void TXmlParser::Clear() {
  buffer_.clear();
  buffer_.shrink_to_fit();
  doc_ = {};
  source_.clear();
  xmlVersion_.clear();
  encoding_.clear();
  standalone_ = false;
  Normalize = true;
  StartScan();
}

void TXmlParser::StartScan() {
  next_ = 0;
  ResetPart(0);
  curPartType_ = TPartType::None;
}

void TXmlParser::ResetPart(std::size_t start) {
  curName_.clear();
  curContent_.clear();
  curAttr_.Clear();
  curStart_ = start;
  curFinal_ = start;
}

void TXmlParser::FinishAt(std::size_t final) {
  curFinal_ = final;
  next_ = final + 1;
}

bool TXmlParser::Scan() {
  for (;;) {
    if (next_ >= doc_.size()) {
      ResetPart(doc_.size());
      curPartType_ = TPartType::None;
      return false;
    }
    ResetPart(next_);
    const std::string_view at = doc_.substr(next_);
    if (IsXmlDeclaration(at)) {
      ScanXmlProlog();
    } else if (StartsWith(at, "<?")) {
      ScanPI();
    } else if (StartsWith(at, "<!--")) {
      ScanComment();
    } else if (StartsWith(at, "<!DOCTYPE")) {
      ScanDoctype();
    } else if (StartsWith(at, "<![CDATA[")) {
      ScanCData();
    } else if (at[0] == '<') {
      ScanTag();
    } else if (!ScanText()) {
      continue;  // only blanks: no part, on to the next one
    }
    return true;
  }
}

void TXmlParser::ScanXmlProlog() {
  curPartType_ = TPartType::XmlProlog;
  curName_ = "xml";
  const std::size_t n = doc_.size();
  std::vector<TAttr> attrs;
  const std::size_t stop = ReadAttributes(doc_, curStart_ + 5, attrs);
  // Reading stops at the "?" of "?>", or at its ">" when a name ran into the "?".
  std::size_t from = stop;
  if (stop < n && doc_[stop] == '>' && stop > curStart_ + 5 && doc_[stop - 1] == '?') from = stop - 1;
  const std::size_t end = doc_.find("?>", from);
  FinishAt(end == std::string_view::npos ? n - 1 : end + 1);
  curAttr_.Assign(std::move(attrs));
  xmlVersion_ = curAttr_.Value("version");
  encoding_ = curAttr_.Value("encoding");
  standalone_ = curAttr_.Value("standalone") == "yes";
  curEncoding_ = encoding_.empty() ? "UTF-8" : encoding_;
}

void TXmlParser::ScanPI() {
  curPartType_ = TPartType::PI;
  const std::size_t n = doc_.size();
  std::size_t targetEnd = curStart_ + 2;
  while (targetEnd < n && !IsXmlBlank(doc_[targetEnd]) && doc_[targetEnd] != '?' && doc_[targetEnd] != '>') ++targetEnd;
  curName_ = doc_.substr(curStart_ + 2, targetEnd - curStart_ - 2);
  const std::size_t end = doc_.find("?>", targetEnd);
  const std::size_t contentEnd = end == std::string_view::npos ? n : end;
  std::size_t contentStart = targetEnd;
  while (contentStart < contentEnd && IsXmlBlank(doc_[contentStart])) ++contentStart;
  curContent_ = doc_.substr(contentStart, contentEnd - contentStart);
  FinishAt(end == std::string_view::npos ? n - 1 : end + 1);
  std::vector<TAttr> attrs;
  ReadAttributes(curContent_, 0, attrs);
  curAttr_.Assign(std::move(attrs));
}

void TXmlParser::ScanComment() {
  curPartType_ = TPartType::Comment;
  const std::size_t end = doc_.find("-->", curStart_ + 4);
  FinishAt(end == std::string_view::npos ? doc_.size() - 1 : end + 2);
  // The whole comment, its delimiters included.
  curContent_ = doc_.substr(curStart_, curFinal_ - curStart_ + 1);
}

void TXmlParser::ScanDoctype() {
  curPartType_ = TPartType::Dtd;
  // Declarations are gathered first and reported when the reading is done:
  // a report may run the owner's code, which must not pull the document
  // away from under the reading.
  std::vector<TDtdDeclaration> found;
  const auto collect = [&found](const TDtdDeclaration& d) { found.push_back(d); };
  const TDoctypeInfo info = ReadDoctype(doc_, curStart_, collect);
  curName_ = info.RootElementName;
  FinishAt(info.Final);
  if (!info.SystemId.empty() || !info.PublicId.empty()) {
    if (auto external = LoadExternalEntity(info.SystemId, info.PublicId, std::string()))
      ReadDtdDeclarations(external->Document(), 0, collect);
  }
  for (const TDtdDeclaration& d : found) DtdElementFound(d);
}

void TXmlParser::ScanCData() {
  curPartType_ = TPartType::CData;
  const std::size_t from = curStart_ + 9;
  const std::size_t end = doc_.find("]]>", from);
  const std::size_t contentEnd = end == std::string_view::npos ? doc_.size() : end;
  FinishAt(end == std::string_view::npos ? doc_.size() - 1 : end + 2);
  curContent_ = TranslateEncoding(std::string(doc_.substr(from, contentEnd - from)));
}

void TXmlParser::ScanTag() {
  const std::size_t n = doc_.size();
  curPartType_ = TPartType::StartTag;
  std::size_t nameStart = curStart_ + 1;
  if (nameStart < n && doc_[nameStart] == '/') {
    curPartType_ = TPartType::EndTag;
    ++nameStart;
  }
  // The first byte belongs to the name whatever it is; after it the name
  // runs to a blank, "/" or ">".
  std::size_t nameEnd = nameStart < n ? nameStart + 1 : n;
  while (nameEnd < n && !EndsTagName(doc_[nameEnd])) ++nameEnd;
  curName_ = doc_.substr(nameStart, nameEnd - nameStart);
  std::vector<TAttr> attrs;
  const std::size_t stop = ReadAttributes(doc_, nameEnd, attrs);
  if (stop < n && doc_[stop] == '/') curPartType_ = TPartType::EmptyTag;
  const std::size_t end = doc_.find('>', stop);
  FinishAt(end == std::string_view::npos ? n - 1 : end);
  if (curPartType_ == TPartType::StartTag || curPartType_ == TPartType::EmptyTag) {
    for (TAttr& attr : attrs) attr.Value = ProcessValue(attr.Value);
  }
  curAttr_.Assign(std::move(attrs));
}

bool TXmlParser::ScanText() {
  curPartType_ = TPartType::Content;
  const std::size_t lt = doc_.find('<', curStart_);
  const std::size_t end = lt == std::string_view::npos ? doc_.size() : lt;
  FinishAt(end - 1);
  std::string text = ReplaceReferences(doc_.substr(curStart_, end - curStart_));
  if (Normalize) {
    text = NormalizeBlanks(text);
    if (text.empty()) return false;
  }
  curContent_ = TranslateEncoding(text);
  return true;
}

std::string TXmlParser::ProcessValue(std::string_view value) {
  return TranslateEncoding(BlanksToSpaces(ReplaceReferences(value)));
}

std::unique_ptr<TXmlParser> TXmlParser::LoadExternalEntity(const std::string&, const std::string&, const std::string&) {
  return nullptr;
}

std::string TXmlParser::TranslateEncoding(const std::string& source) {
  return curEncoding_ == "UTF-8" ? Utf8ToWindows1252(source) : source;
}

void TXmlParser::DtdElementFound(const TDtdDeclaration&) {}

}  // namespace kesto
