#pragma once
// Reads past a document type declaration, internal subset included, and
// reports the markup declarations it finds. Nothing inside it is ever taken
// for a tag of the document.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "xml/dtd_defs.h"

namespace kesto {

struct TDoctypeInfo {
  std::string RootElementName;
  std::string SystemId;  // of the external subset, if one is named
  std::string PublicId;
  std::size_t Final = 0;  // position of the closing ">" (or the last byte when unclosed)
};

using TDtdReport = std::function<void(const TDtdDeclaration&)>;

// `start` is the position of "<!DOCTYPE" in `doc`. Quoted literals,
// comments and processing instructions are skipped whole, so a ">" or "]"
// inside them ends nothing.
TDoctypeInfo ReadDoctype(std::string_view doc, std::size_t start, const TDtdReport& report);

// Reads declarations from `pos` to the end of `text` (an external subset).
void ReadDtdDeclarations(std::string_view text, std::size_t pos, const TDtdReport& report);

}  // namespace kesto
