#include "xml/attr_list.h"

#include <algorithm>
#include <utility>

namespace kesto {
namespace {

const std::string kEmpty;

// std::string compares through char_traits<char>, which orders bytes as
// unsigned values: the ordinal byte order the list promises.
bool NameLess(const TAttr& a, const TAttr& b) { return a.Name < b.Name; }

}  // namespace

void TAttrList::Add(std::string name, std::string value) {
  // Before the first node whose name is not smaller: after all smaller names
  // and ahead of the older nodes of the same name.
  const auto at = std::lower_bound(nodes_.begin(), nodes_.end(), name,
                                   [](const TAttr& node, const std::string& key) { return node.Name < key; });
  nodes_.insert(at, TAttr{std::move(name), std::move(value)});
}

void TAttrList::Assign(std::vector<TAttr> inDocumentOrder) {
  // Reversed, a stable sort by name leaves equal names newest first.
  std::reverse(inDocumentOrder.begin(), inDocumentOrder.end());
  std::stable_sort(inDocumentOrder.begin(), inDocumentOrder.end(), NameLess);
  nodes_ = std::move(inDocumentOrder);
}

const std::string& TAttrList::Name(std::size_t index) const {
  return index < nodes_.size() ? nodes_[index].Name : kEmpty;
}

const std::string& TAttrList::Value(std::size_t index) const {
  return index < nodes_.size() ? nodes_[index].Value : kEmpty;
}

const std::string& TAttrList::Value(std::string_view name) const {
  const TAttr* node = Node(name);
  return node != nullptr ? node->Value : kEmpty;
}

const TAttr* TAttrList::Node(std::string_view name) const {
  const auto at = std::lower_bound(nodes_.begin(), nodes_.end(), name,
                                   [](const TAttr& node, std::string_view key) { return node.Name < key; });
  return at != nodes_.end() && at->Name == name ? &*at : nullptr;
}

}  // namespace kesto
