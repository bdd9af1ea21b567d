/*
 * Reads a DOCTYPE declaration and its subsets by hand, reporting each markup declaration through a
 * callback. ReadDoctype takes the root name, treats bare words as keywords and quoted literals as
 * identifiers, and hands an opening "[" to ReadSubset. ReadSubset skips comments and processing
 * instructions, cuts out each "<!...>" and lets Declaration split it into tokens and fill in a
 * TDtdDeclaration. Stray text is reported as an error, and no finding ends the reading early.
 */
#include "xml/dtd_reader.h"

#include <vector>

#include "xml/xml_text.h"

namespace kesto {
namespace {

bool StartsWith(std::string_view text, std::size_t pos, std::string_view prefix) {
  return text.substr(pos, prefix.size()) == prefix;
}

std::size_t SkipBlanks(std::string_view text, std::size_t i) {
  while (i < text.size() && IsXmlBlank(text[i])) ++i;
  return i;
}

// Position just past the end of `terminator` found from `from`, or the end.
std::size_t PastTerminator(std::string_view text, std::size_t from, std::string_view terminator) {
  const std::size_t at = text.find(terminator, from);
  // A missing terminator yields the text's size, which ends each caller's loop.
  return at == std::string_view::npos ? text.size() : at + terminator.size();
}

// Position past the quoted literal opening at `i` (or the end when unclosed).
std::size_t PastLiteral(std::string_view text, std::size_t i) { return PastTerminator(text, i + 1, text.substr(i, 1)); }

struct Token {
  std::string_view text;
  bool quoted = false;
};

std::vector<Token> Tokens(std::string_view body) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while ((i = SkipBlanks(body, i)) < body.size()) {
    if (body[i] == '"' || body[i] == '\'') {
      const std::size_t end = PastLiteral(body, i);
      // The closing quote is cut only when present: `"abc"` gives end 5 and the token "abc", while
      // an unclosed `"ab` gives end 3 and the token "ab".
      const std::size_t closeLen = end <= body.size() && end > i + 1 && body[end - 1] == body[i] ? 1 : 0;
      tokens.push_back({body.substr(i + 1, end - i - 1 - closeLen), true});
      i = end;
      continue;
    }
    std::size_t end = i;
    while (end < body.size() && !IsXmlBlank(body[end]) && body[end] != '"' && body[end] != '\'') ++end;
    tokens.push_back({body.substr(i, end - i), false});
    i = end;
  }
  return tokens;
}

std::string_view Trimmed(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && IsXmlBlank(text[b])) ++b;
  while (e > b && IsXmlBlank(text[e - 1])) --e;
  return text.substr(b, e - b);
}

// External identifier: SYSTEM "s" or PUBLIC "p" "s", from token `k` on.
// Returns the token index after it, or 0 when there is none.
std::size_t ExternalId(const std::vector<Token>& t, std::size_t k, std::string& systemId, std::string& publicId) {
  if (k + 1 < t.size() && !t[k].quoted && t[k].text == "SYSTEM" && t[k + 1].quoted) {
    systemId = t[k + 1].text;
    return k + 2;
  }
  if (k + 1 < t.size() && !t[k].quoted && t[k].text == "PUBLIC" && t[k + 1].quoted) {
    publicId = t[k + 1].text;
    if (k + 2 < t.size() && t[k + 2].quoted) {
      systemId = t[k + 2].text;
      return k + 3;
    }
    return k + 2;
  }
  return 0;
}

// `body` is the text between "<!" and ">".
TDtdDeclaration Declaration(std::string_view body, std::size_t pos) {
  TDtdDeclaration decl;
  decl.Pos = pos;
  std::size_t kw = 0;
  while (kw < body.size() && body[kw] >= 'A' && body[kw] <= 'Z') ++kw;
  const std::string_view keyword = body.substr(0, kw);
  const std::string_view rest = body.substr(kw);
  const std::vector<Token> t = Tokens(rest);
  // decl starts with Kind Error, so every early return reports the declaration as unreadable at
  // Pos.
  if (t.empty() || t[0].quoted) return decl;  // no name: unreadable

  if (keyword == "ELEMENT" || keyword == "ATTLIST") {
    decl.Kind = keyword == "ELEMENT" ? TDtdDeclKind::Element : TDtdDeclKind::AttList;
    decl.Element.Name = t[0].text;
    // The token views point into rest, so this pointer difference is the offset just past the
    // name: for `ELEMENT p (#PCDATA)` the definition is "(#PCDATA)", kept as written.
    const std::size_t nameEnd = static_cast<std::size_t>(t[0].text.data() + t[0].text.size() - rest.data());
    decl.Element.Definition = Trimmed(rest.substr(nameEnd));
    return decl;
  }
  if (keyword == "ENTITY") {
    TEntityDef& e = decl.Entity;
    std::size_t k = 0;
    // Only a "%" standing alone as a token marks a parameter entity; "%x" written with no blank is
    // taken as the name "%x".
    if (t[0].text == "%") {
      e.IsParameterEntity = true;
      k = 1;
    }
    if (k >= t.size() || t[k].quoted) return decl;
    e.Name = t[k++].text;
    // A literal right after the name makes an internal entity, and any tokens after it are
    // ignored.
    if (k < t.size() && t[k].quoted) {
      e.Value = t[k].text;
    } else {
      k = ExternalId(t, k, e.SystemId, e.PublicId);
      // A successful ExternalId returns at least k + 2, so 0 can only mean failure.
      if (k == 0) return decl;
      if (k + 1 < t.size() && !t[k].quoted && t[k].text == "NDATA") e.NotationName = t[k + 1].text;
    }
    decl.Kind = TDtdDeclKind::Entity;
    return decl;
  }
  if (keyword == "NOTATION") {
    decl.Notation.Name = t[0].text;
    if (ExternalId(t, 1, decl.Notation.SystemId, decl.Notation.PublicId) == 0) return decl;
    decl.Kind = TDtdDeclKind::Notation;
    return decl;
  }
  return decl;
}

void Report(const TDtdReport& report, const TDtdDeclaration& decl) {
  if (report) report(decl);
}

TDtdDeclaration ErrorAt(std::size_t pos) {
  TDtdDeclaration decl;
  decl.Pos = pos;
  return decl;
}

// Reads declarations from `i`; with `inBrackets`, a "]" ends the subset.
// Returns the position after the "]" (or the end of `text`).
std::size_t ReadSubset(std::string_view text, std::size_t i, bool inBrackets, const TDtdReport& report) {
  const std::size_t n = text.size();
  while ((i = SkipBlanks(text, i)) < n) {
    const char c = text[i];
    if (c == ']' && inBrackets) return i + 1;
    if (StartsWith(text, i, "<!--")) {
      i = PastTerminator(text, i + 4, "-->");
    } else if (StartsWith(text, i, "<?")) {
      i = PastTerminator(text, i + 2, "?>");
    } else if (StartsWith(text, i, "<!")) {
      std::size_t end = i + 2;
      while (end < n && text[end] != '>')
        end = (text[end] == '"' || text[end] == '\'') ? PastLiteral(text, end) : end + 1;
      Report(report, Declaration(text.substr(i + 2, (end < n ? end : n) - i - 2), i));
      // An unclosed declaration reaches the end of text, so reading stops there.
      i = end < n ? end + 1 : n;
    } else if (c == '%') {
      // A parameter-entity reference; its replacement text is not read.
      std::size_t end = i + 1;
      while (end < n && !IsXmlBlank(text[end]) && text[end] != ';' && text[end] != '<' && text[end] != ']') ++end;
      // `%x;` is skipped whole; a reference with no name or no ";" is reported, and reading
      // resumes at the byte that stopped the name.
      if (end < n && text[end] == ';' && end > i + 1) {
        i = end + 1;
      } else {
        Report(report, ErrorAt(i));
        i = end;
      }
    } else {
      // Stray text: reported once, then passed over up to the next markup.
      Report(report, ErrorAt(i));
      ++i;  // at least one byte, or a "<" that begins no markup would stall here
      while (i < n && text[i] != '<' && !(inBrackets && text[i] == ']')) ++i;
    }
  }
  return n;
}

}  // namespace

TDoctypeInfo ReadDoctype(std::string_view doc, std::size_t start, const TDtdReport& report) {
  TDoctypeInfo info;
  const std::size_t n = doc.size();
  // Precondition: start points at "<!DOCTYPE", whose nine bytes are skipped here.
  std::size_t i = SkipBlanks(doc, start + 9);  // after "<!DOCTYPE"
  std::size_t nameEnd = i;
  while (nameEnd < n && !IsXmlBlank(doc[nameEnd]) && doc[nameEnd] != '[' && doc[nameEnd] != '>') ++nameEnd;
  info.RootElementName = doc.substr(i, nameEnd - i);
  i = nameEnd;
  std::vector<std::string_view> ids;
  std::string_view keyword;
  while ((i = SkipBlanks(doc, i)) < n) {
    const char c = doc[i];
    if (c == '>') {
      info.Final = i;
      break;
    }
    if (c == '[') {
      // ReadSubset returns past the "]", so this loop goes on to find the closing ">".
      i = ReadSubset(doc, i + 1, true, report);
    } else if (c == '"' || c == '\'') {
      const std::size_t end = PastLiteral(doc, i);
      const std::size_t closeLen = end > i + 1 && doc[end - 1] == c ? 1 : 0;
      ids.push_back(doc.substr(i + 1, end - i - 1 - closeLen));
      i = end;
    } else {
      std::size_t end = i;
      while (end < n && !IsXmlBlank(doc[end]) && doc[end] != '>' && doc[end] != '[' && doc[end] != '"' &&
             doc[end] != '\'')
        ++end;
      keyword = doc.substr(i, end - i);
      // Literals belong to the bare word before them, so a new word drops the ones already
      // collected; end > i here, because every byte that would stop the word at once is handled
      // above.
      ids.clear();
      i = end;
    }
    // These checks rerun after each step: for `PUBLIC "p" "s"`, after "p" PublicId is "p", and
    // after "s" SystemId becomes "s".
    if (keyword == "SYSTEM" && !ids.empty()) info.SystemId = ids[0];
    if (keyword == "PUBLIC" && !ids.empty()) info.PublicId = ids[0];
    if (keyword == "PUBLIC" && ids.size() > 1) info.SystemId = ids[1];
  }
  if (i >= n) {  // unterminated: the declaration runs to the end
    // When n is 0, the guard keeps Final from wrapping below zero.
    info.Final = n == 0 ? 0 : n - 1;
  }
  return info;
}

void ReadDtdDeclarations(std::string_view text, std::size_t pos, const TDtdReport& report) {
  ReadSubset(text, pos, false, report);
}

}  // namespace kesto
