#pragma once
// The skin file's grammar in one table: its elements, the attributes each
// one knows with the kind of their values, and the words of the keyword
// attributes. The loader takes only the names the table has and the skin
// check reports every name it lacks, so an element, attribute or word added
// here is known to both at once.
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "skinning/progress_bar.h"

namespace kesto {

// How an attribute's value is read, and so how the skin check checks it.
enum class SkinValueKind {
  integer,  // SkinInteger
  colour,   // "RRGGBB", ColorFromText
  bitmap,   // a Windows bitmap in the skin's folder
  picture,  // any picture format the program reads, chosen by the extension
  text,     // taken as written
  keyword,  // one of the attribute's words, in any letter case
  data,     // a data source: one of the classic words (the attribute's words) or a sensor name
};

struct SkinAttribute {
  std::string_view name;  // lower case
  SkinValueKind kind;
  std::span<const std::string_view> words;  // a keyword's or data's words, lower case; empty for other kinds
};

struct SkinElement {
  std::string_view name;  // lower case
  std::span<const SkinAttribute> attributes;
};

// Every element of the grammar, the root `skin` among them.
std::span<const SkinElement> SkinElements();

// The element or attribute of a lower-cased name; nullptr when the grammar
// has none of that name.
const SkinElement* FindSkinElement(std::string_view name);
const SkinAttribute* FindSkinAttribute(const SkinElement& element, std::string_view name);

// The place of a lower-cased word among a keyword attribute's words.
std::optional<std::size_t> FindSkinWord(const SkinAttribute& attribute, std::string_view word);

// What a graph's `type` and a bar gauge's `direction` words mean; nothing
// for a word that is not one of them. The word is lower case.
enum class SkinGraphType { line, area, bar };
std::optional<SkinGraphType> SkinGraphTypeFromWord(std::string_view word);
std::optional<TProgressDirection> SkinBarDirectionFromWord(std::string_view word);

}  // namespace kesto
