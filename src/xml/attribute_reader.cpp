/*
 * Walks a tag's attribute text with a three-state machine: a name expected, then its "=", then a
 * quoted value. Blanks are skipped in every state, and a pair is appended only when the value's
 * opening quote is reached.
 */
#include "xml/attribute_reader.h"

#include <string>

#include "xml/xml_text.h"

namespace kesto {
namespace {

bool EndsAttributeName(char c) { return IsXmlBlank(c) || c == '/' || c == '=' || c == '>' || c == '\0'; }

enum class Expect { Name, Equals, Quote };

}  // namespace

std::size_t ReadAttributes(std::string_view text, std::size_t pos, std::vector<TAttr>& out) {
  const std::size_t n = text.size();
  Expect expect = Expect::Name;
  std::string_view name;
  std::size_t i = pos;
  while (i < n && text[i] != '>' && text[i] != '\0') {
    const char c = text[i];
    if (IsXmlBlank(c)) {
      ++i;
      continue;
    }
    switch (expect) {
      case Expect::Name: {
        if (!IsNameStart(c)) return i;
        std::size_t end = i + 1;
        while (end < n && !EndsAttributeName(text[end])) ++end;
        name = text.substr(i, end - i);
        i = end;  // the byte that ended the name may be the "="
        expect = Expect::Equals;
        break;
      }
      case Expect::Equals:
        // Anything between a name and its "=" is passed over.
        if (c == '=') expect = Expect::Quote;
        // Other bytes are dropped here: for `a x="1"` the "x" is skipped and the pair is a="1".
        ++i;
        break;
      case Expect::Quote: {
        if (c != '"' && c != '\'') {
          // A byte that is not a quote is skipped too, so `a=b"c"` gives a="c".
          ++i;
          break;
        }
        // Only the same quote closes the value, so `'say "hi"'` keeps the double quotes.
        const std::size_t close = text.find(c, i + 1);
        const std::size_t valueEnd = close == std::string_view::npos ? n : close;
        out.push_back(TAttr{std::string(name), std::string(text.substr(i + 1, valueEnd - i - 1))});
        i = close == std::string_view::npos ? n : close + 1;
        expect = Expect::Name;
        break;
      }
    }
  }
  return i < n ? i : n;
}

}  // namespace kesto
