#pragma once
// The attribute syntax of tags and declarations: name = "value" pairs,
// read leniently (nothing here is ever an error).
#include <cstddef>
#include <string_view>
#include <vector>

#include "xml/attr_list.h"

namespace kesto {

// Reads pairs from `text` starting at `pos` and appends them to `out` in
// document order, values as written. Reading stops at ">", at the end of
// `text`, or where a name is expected and none starts (the "/" of an empty
// tag, the "?" of a declaration). A name without "=" and a quoted value
// gives no pair; an unclosed value runs to the end of `text`.
// Returns the position where reading stopped (text.size() at the end).
std::size_t ReadAttributes(std::string_view text, std::size_t pos, std::vector<TAttr>& out);

}  // namespace kesto
