#include "net/encrypt.h"

#include <vector>

namespace kesto {

namespace {

struct RangeChars {
  TTextRange range;
  int first;
  int last;
};

// The order in which the ranges make up the alphabet.
constexpr RangeChars kRanges[] = {
    {trBlank, 32, 32},   {trNumeral, 48, 57}, {trUppercase, 65, 90}, {trLowercase, 97, 122},
    {trSymbol1, 33, 47}, {trSymbol2, 58, 64}, {trSymbol3, 91, 96},   {trSymbol4, 123, 126},
};

constexpr char kDefaultKey[] = "KESTMON";

// A private generator, re-seeded on every call, so that scrambling neither
// depends on nor disturbs any other random numbers in the program.
class BitGenerator {
 public:
  explicit BitGenerator(std::uint32_t seed) : state_(seed) {}
  // The top bit of the new state: the high word of the 64-bit product state * 2.
  int Next() {
    state_ = state_ * 134775813u + 1u;
    // The product is 64 bits wide, so the shift is well defined.
    // cppcheck-suppress shiftTooManyBits
    return static_cast<int>((std::uint64_t{state_} * 2u) >> 32);
  }

 private:
  std::uint32_t state_;
};

// The comparison is made on the full sum, the result kept to 8 bits, so an
// index outside the alphabet (255) stays outside it.
std::uint8_t AddMod(std::uint8_t a, std::uint8_t b, std::uint8_t n) {
  const int sum = a + b;
  return static_cast<std::uint8_t>(sum < n ? sum : sum - n);
}

std::uint8_t SubMod(std::uint8_t a, std::uint8_t b, std::uint8_t n) {
  return static_cast<std::uint8_t>(a >= b ? a - b : a - b + n);
}

}  // namespace

TEncrypt::TEncrypt() {
  SetKey(kDefaultKey);
  SetTextRange(trBlank | trNumeral | trUppercase);
}

void TEncrypt::SetKey(const std::string& key) {
  if (key.empty()) return;
  key_ = key;
  keySum_ = 0;
  for (const char c : key_) keySum_ += static_cast<unsigned char>(c);
}

void TEncrypt::SetTextRange(TTextRanges ranges) {
  ranges_ = ranges;
  alphabet_.clear();
  for (const RangeChars& entry : kRanges) {
    if ((ranges & entry.range) == 0) continue;
    for (int c = entry.first; c <= entry.last; ++c) alphabet_.push_back(static_cast<char>(c));
  }
}

std::uint8_t TEncrypt::Index(unsigned char c) const {
  const std::size_t at = alphabet_.find(static_cast<char>(c));
  return at == std::string::npos ? 255 : static_cast<std::uint8_t>(at);
}

std::string TEncrypt::EncryptText(const std::string& plain) const { return Transform(plain, true); }

std::string TEncrypt::DecryptText(const std::string& scrambled) const { return Transform(scrambled, false); }

std::string TEncrypt::Transform(const std::string& text, bool encrypt) const {
  const auto n = static_cast<std::uint8_t>(alphabet_.size());
  BitGenerator bits(keySum_);
  std::vector<std::uint8_t> key;
  key.reserve(key_.size());
  for (const char c : key_) key.push_back(Index(static_cast<unsigned char>(c)));
  const auto shift = static_cast<std::uint8_t>(n / 3);

  std::string result(text.size(), '\0');
  std::size_t k = 0;
  for (std::size_t j = 0; j < text.size(); ++j) {
    const std::uint8_t p = Index(static_cast<unsigned char>(text[j]));
    const bool add = (bits.Next() == 0) == encrypt;
    const std::uint8_t r = add ? AddMod(p, key[k], n) : SubMod(p, key[k], n);
    result[j] = r < n ? alphabet_[r] : static_cast<char>(r);
    if (++k == key.size()) {
      for (std::uint8_t& element : key) element = AddMod(element, shift, n);
      k = 0;
    }
  }
  return result;
}

}  // namespace kesto
