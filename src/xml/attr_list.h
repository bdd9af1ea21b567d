#pragma once
// The attributes of one tag (or the pseudo-attributes of a declaration),
// kept in name order so that a reader meets them the same way whatever order
// the document wrote them in.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kesto {

struct TAttr {
  std::string Name;
  std::string Value;
};

class TAttrList {
 public:
  // Inserts after the last attribute whose name is smaller (ordinal bytes,
  // case-sensitive), so that among equal names the newest comes first.
  void Add(std::string name, std::string value);
  // Replaces the content with `inDocumentOrder`, arranged exactly as if each
  // had been given to Add in turn, but in O(n log n): a tag with a hundred
  // thousand attributes must not cost a quadratic number of moves.
  void Assign(std::vector<TAttr> inDocumentOrder);
  void Clear() { nodes_.clear(); }

  std::size_t Count() const { return nodes_.size(); }
  // Name and value at a position; an empty text outside the list.
  const std::string& Name(std::size_t index) const;
  const std::string& Value(std::size_t index) const;
  // The value of the first (newest) attribute of that name, or an empty text.
  const std::string& Value(std::string_view name) const;
  // The first (newest) attribute of that name, or nullptr.
  const TAttr* Node(std::string_view name) const;

  std::vector<TAttr>::const_iterator begin() const { return nodes_.begin(); }
  std::vector<TAttr>::const_iterator end() const { return nodes_.end(); }

 private:
  std::vector<TAttr> nodes_;
};

}  // namespace kesto
