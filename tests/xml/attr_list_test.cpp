/*
 * Tests TAttrList's ordering, which sorts attributes by name as unsigned bytes, case-sensitively,
 * with the most recently added first among equal names. Assign, the parser's bulk path, is checked
 * against Add on random input. Lookup is checked by index and by name, where an index out of range
 * or an unknown name gives an empty string and Node gives null. Each list is compared through
 * AttrText, which prints it in list order.
 */
#include "xml/attr_list.h"

#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "event_log.h"

namespace kesto {
namespace {

using test::AttrText;

// In the third case, b is added with 1, 2 and 3. Each newer b goes in front of the older ones
// only, giving "b=3 b=2 b=1" between a and c.
TEST(TAttrList, AddKeepsNameOrderWithNewestFirstAmongEqualNames) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> added;  // in the order added
    const char* list;
  } cases[] = {
      {"top, left is presented left, top", {{"top", "2"}, {"left", "1"}}, "[left=1 top=2]"},
      {"x=1 then x=2 gives x=2, x=1", {{"x", "1"}, {"x", "2"}}, "[x=2 x=1]"},
      {"a newer equal name goes before the older ones only",
       {{"b", "1"}, {"a", "1"}, {"c", "1"}, {"b", "2"}, {"b", "3"}},
       "[a=1 b=3 b=2 b=1 c=1]"},
      {"case-sensitive: upper case sorts before lower case", {{"left", "1"}, {"Left", "2"}}, "[Left=2 left=1]"},
      {"bytes compare unsigned: é (C3 A9) after z", {{"\xC3\xA9", "1"}, {"z", "2"}}, "[z=2 \xC3\xA9=1]"},
      {"a prefix sorts before its longer name", {{"ab", "1"}, {"a", "2"}}, "[a=2 ab=1]"},
  };
  for (const Case& c : cases) {
    TAttrList list;
    for (const auto& [n, v] : c.added) list.Add(n, v);
    EXPECT_EQ(AttrText(list), c.list) << c.name;
  }
}

// Assign is the fast path the parser takes; it must give exactly the order
// that adding one by one gives, on any input.
TEST(TAttrList, AssignArrangesLikeAddingOneByOne) {
  // A fixed seed makes all 200 rounds the same on every run, so a failing round number can be
  // replayed.
  std::mt19937 random(20240601);
  // The names include a case pair, a prefix pair, a non-ASCII name and the empty name, so every
  // ordering rule is exercised.
  const std::vector<std::string> names = {"a", "b", "B", "ab", "x", "\xC3\xA9", ""};
  for (int round = 0; round < 200; ++round) {
    std::vector<TAttr> inDocumentOrder;
    TAttrList added;
    // The counts run from 0 to 11, so the empty list is among the inputs.
    const int count = static_cast<int>(random() % 12);
    for (int i = 0; i < count; ++i) {
      // The value is the attribute's position in the document, which makes the order among equal
      // names visible in AttrText.
      TAttr attr{names[random() % names.size()], std::to_string(i)};
      inDocumentOrder.push_back(attr);
      added.Add(attr.Name, attr.Value);
    }
    TAttrList assigned;
    assigned.Assign(inDocumentOrder);
    ASSERT_EQ(AttrText(assigned), AttrText(added)) << "round " << round;
  }
}

TEST(TAttrList, AccessOutsideTheListAndLookupByName) {
  TAttrList list;
  // On an empty list every accessor gives an empty string or nullptr rather than failing.
  EXPECT_EQ(list.Name(0), "");
  EXPECT_EQ(list.Value(0), "");
  EXPECT_EQ(list.Value("left"), "");
  EXPECT_EQ(list.Node("left"), nullptr);

  for (const char* name : {"top", "left", "x", "right", "x", "bottom"}) list.Add(name, std::string(name) + "!");
  list.Add("x", "newest");
  // Seven entries: the six in the loop, including x twice, plus the newest x.
  EXPECT_EQ(list.Count(), 7u);
  EXPECT_EQ(list.Name(7), "");
  // The largest possible index is out of range like any other and still gives an empty string.
  EXPECT_EQ(list.Value(static_cast<std::size_t>(-1)), "");
  EXPECT_EQ(list.Value("bottom"), "bottom!");
  EXPECT_EQ(list.Value("top"), "top!");
  // Three attributes are named x, and lookup must return the last one added.
  EXPECT_EQ(list.Value("x"), "newest") << "of equal names the newest is found";
  EXPECT_EQ(list.Value("Top"), "") << "lookup is case-sensitive";
  EXPECT_EQ(list.Value("to"), "");
  EXPECT_EQ(list.Value("zzz"), "");
}

}  // namespace
}  // namespace kesto
