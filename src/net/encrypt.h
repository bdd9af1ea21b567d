#pragma once
// TEncrypt: scrambles a short text (the stored mail password) into a text of
// the same length over a chosen alphabet, keyed and position-dependent, and
// back. It hides the password from a casual look at the settings file; it is
// not encryption in any cryptographic sense.
#include <cstdint>
#include <string>

namespace kesto {

enum TTextRange : unsigned {
  trBlank = 1u << 0,      // space
  trNumeral = 1u << 1,    // 0-9
  trUppercase = 1u << 2,  // A-Z
  trLowercase = 1u << 3,  // a-z
  trSymbol1 = 1u << 4,    // 33-47
  trSymbol2 = 1u << 5,    // 58-64
  trSymbol3 = 1u << 6,    // 91-96
  trSymbol4 = 1u << 7,    // 123-126
};
using TTextRanges = unsigned;
inline constexpr TTextRanges kAllTextRanges = 0xFF;

class TEncrypt {
 public:
  TEncrypt();

  const std::string& Key() const { return key_; }
  // An empty key is ignored: the previous key stays in force.
  void SetKey(const std::string& key);
  TTextRanges TextRange() const { return ranges_; }
  void SetTextRange(TTextRanges ranges);
  const std::string& Alphabet() const { return alphabet_; }

  std::string EncryptText(const std::string& plain) const;
  std::string DecryptText(const std::string& scrambled) const;

 private:
  std::string Transform(const std::string& text, bool encrypt) const;
  std::uint8_t Index(unsigned char c) const;

  std::string key_;
  std::uint32_t keySum_ = 0;
  TTextRanges ranges_ = 0;
  std::string alphabet_;
};

}  // namespace kesto
