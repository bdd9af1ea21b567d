/*
 * Holds the skin grammar as constant tables: each element lists its attributes with their value
 * kind and, for keyword and data attributes, their allowed lower-case words. Every lookup is a
 * linear scan by exact, case-sensitive name, so callers pass names already lower-cased. Graph type
 * and bar direction words turn into enum values by their place in their arrays. The tables have
 * static storage, so the spans handed out stay valid for the program's whole run.
 */
#include "skinning/skin_schema.h"

#include <array>

#include "skinning/data_source.h"

namespace kesto {
namespace {

using K = SkinValueKind;

// In the order of SkinGraphType.
constexpr std::array<std::string_view, 3> kGraphTypes = {"line", "area", "bar"};
// Adding a SkinGraphType member without a word here stops the build; only the count is checked,
// not each word's place.
static_assert(static_cast<std::size_t>(SkinGraphType::bar) == kGraphTypes.size() - 1);

// In the order of TProgressDirection. "toptpbottom" is how skins have always
// spelled the downward bar; the correct spelling was never read.
constexpr std::array<std::string_view, 4> kBarDirections = {"lefttoright", "righttoleft", "bottomtotop", "toptpbottom"};
// The same check for directions: pdTopToBottom must sit at index 3.
static_assert(static_cast<std::size_t>(TProgressDirection::pdTopToBottom) == kBarDirections.size() - 1);

constexpr SkinAttribute kWindow[] = {
    {"background", K::picture, {}},
    {"transparentcolor", K::colour, {}},
};

// A graph also carries the bar gauge's attributes (barimage, direction).
constexpr SkinAttribute kGraph[] = {
    {"data", K::data, kDataSourceKeywords},
    {"type", K::keyword, kGraphTypes},
    {"left", K::integer, {}},
    {"top", K::integer, {}},
    {"right", K::integer, {}},
    {"bottom", K::integer, {}},
    {"barimage", K::bitmap, {}},
    {"direction", K::keyword, kBarDirections},
    {"backgroundcolor", K::colour, {}},
    {"transparentcolor", K::colour, {}},
    {"gridcolor", K::colour, {}},
    {"linecolor", K::colour, {}},
    {"gridsize", K::integer, {}},
};

constexpr SkinAttribute kMeter[] = {
    {"data", K::data, kDataSourceKeywords},
    {"left", K::integer, {}},
    {"top", K::integer, {}},
    {"right", K::integer, {}},
    {"center", K::integer, {}},
    {"transparentcolor", K::colour, {}},
    {"prefix", K::bitmap, {}},
    {"suffix", K::bitmap, {}},
    {"format", K::text, {}},
};

constexpr SkinAttribute kButton[] = {
    {"up", K::bitmap, {}},     {"over", K::bitmap, {}},    {"down", K::bitmap, {}},
    {"action", K::text, {}},   {"left", K::integer, {}},   {"top", K::integer, {}},
    {"right", K::integer, {}}, {"bottom", K::integer, {}}, {"transparentcolor", K::colour, {}},
    {"tooltip", K::text, {}},
};

constexpr SkinAttribute kSkin[] = {
    {"title", K::text, {}}, {"author", K::text, {}}, {"version", K::text, {}},
    {"url", K::text, {}},   {"email", K::text, {}},
};

constexpr SkinElement kElements[] = {
    {"window", kWindow}, {"graph", kGraph}, {"meter", kMeter}, {"button", kButton}, {"skin", kSkin},
};

// Returns the first entry of exactly that name, so with a repeated name the earlier entry wins;
// nullptr when none matches.
template <typename Entry>
const Entry* Named(std::span<const Entry> entries, std::string_view name) {
  for (const Entry& entry : entries)
    if (entry.name == name) return &entry;
  return nullptr;
}

// The index doubles as the enum value in the FromWord functions below.
std::optional<std::size_t> WordPlace(std::span<const std::string_view> words, std::string_view word) {
  for (std::size_t i = 0; i < words.size(); ++i)
    if (words[i] == word) return i;
  return std::nullopt;
}

}  // namespace

std::span<const SkinElement> SkinElements() { return kElements; }

const SkinElement* FindSkinElement(std::string_view name) { return Named(SkinElements(), name); }

const SkinAttribute* FindSkinAttribute(const SkinElement& element, std::string_view name) {
  return Named(element.attributes, name);
}

std::optional<std::size_t> FindSkinWord(const SkinAttribute& attribute, std::string_view word) {
  return WordPlace(attribute.words, word);
}

std::optional<SkinGraphType> SkinGraphTypeFromWord(std::string_view word) {
  const auto place = WordPlace(kGraphTypes, word);
  // For example, "area" is at place 1 and becomes SkinGraphType::area.
  return place ? std::optional(static_cast<SkinGraphType>(*place)) : std::nullopt;
}

std::optional<TProgressDirection> SkinBarDirectionFromWord(std::string_view word) {
  const auto place = WordPlace(kBarDirections, word);
  // Only the table's spelling matches: "toptpbottom" (place 3) gives pdTopToBottom, while
  // "toptobottom" gives nothing.
  return place ? std::optional(static_cast<TProgressDirection>(*place)) : std::nullopt;
}

}  // namespace kesto
