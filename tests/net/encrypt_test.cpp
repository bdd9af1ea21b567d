// Password scrambling with the main window's settings (all ranges, its key)
// and with the defaults.
#include "net/encrypt.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace kesto {
namespace {

TEncrypt MainWindowScrambler() {
  TEncrypt scrambler;
  scrambler.SetTextRange(kAllTextRanges);
  scrambler.SetKey("pKdwwtRLMx");
  return scrambler;
}

bool AllPrintable(const std::string& text) {
  for (const char c : text) {
    if (c < 32 || c > 126) return false;
  }
  return true;
}

// The default alphabet is a blank, the ten digits and the 26 capital letters (37 characters). With
// every range it grows to the 95 printable ASCII characters, 32 through 126. It still begins with
// the blank and the digits, and its last 32 characters, from index 63 on, are the symbols.
TEST(TEncrypt, AlphabetFollowsTheRangeOrder) {
  const TEncrypt defaults;
  EXPECT_EQ(defaults.Alphabet(), " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_EQ(defaults.Key().size(), 7u);
  const TEncrypt all = MainWindowScrambler();
  ASSERT_EQ(all.Alphabet().size(), 95u);
  EXPECT_EQ(all.Alphabet().substr(0, 11), " 0123456789");
  EXPECT_EQ(all.Alphabet().substr(63), "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~");
}

TEST(TEncrypt, KnownScrambledTexts) {
  struct Case {
    const char* name;
    bool allRanges;
    const char* plain;
    const char* scrambled;
  };
  // Each case must hold in both directions. The first ten characters of "abcdefghijk" scramble
  // exactly as "abcdefghij" does, so a character's result does not depend on the characters after
  // it.
  const Case cases[] = {
      {"password", true, "secret", "Bz;H4G"},
      {"exactly the key's length", true, "abcdefghij", "_w;342)LLA"},
      {"one past the key: shifted key from there on", true, "abcdefghijk", "_w;342)LLAY"},
      {"symbols and blanks", true, "P@ssw0rd with spaces~", ":9 IMu>H*NW3J4xx+|>w-"},
      {"default alphabet and key", false, "HELLO WORLD 42", "1TTS1O8SHPIY41"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TEncrypt scrambler = c.allRanges ? MainWindowScrambler() : TEncrypt();
    // The default-alphabet case sets its own seven-character key, so the expected text stays fixed
    // whatever the default key is.
    if (!c.allRanges) scrambler.SetKey("KESTMON");
    EXPECT_EQ(scrambler.EncryptText(c.plain), c.scrambled);
    EXPECT_EQ(scrambler.DecryptText(c.scrambled), c.plain);
  }
}

TEST(TEncrypt, PrintableTextsRoundTripIntoPrintableTextsOfTheSameLength) {
  const TEncrypt scrambler = MainWindowScrambler();
  // A fixed seed gives the same 2000 texts on every run, so a failure can be replayed. Lengths run
  // from 0 to 80, so empty texts are covered too.
  std::mt19937 random(20240501);
  std::uniform_int_distribution<int> length(0, 80);
  std::uniform_int_distribution<int> printable(32, 126);
  for (int round = 0; round < 2000; ++round) {
    std::string plain(static_cast<std::size_t>(length(random)), ' ');
    for (char& c : plain) c = static_cast<char>(printable(random));
    const std::string scrambled = scrambler.EncryptText(plain);
    // ASSERT stops at the first failing text and prints it, so the failure can be reproduced.
    ASSERT_EQ(scrambled.size(), plain.size()) << plain;
    ASSERT_TRUE(AllPrintable(scrambled)) << plain;
    ASSERT_EQ(scrambler.DecryptText(scrambled), plain);
  }
  EXPECT_EQ(scrambler.EncryptText(""), "");
  EXPECT_EQ(scrambler.DecryptText(""), "");
}

// The scrambler is const and keeps no state between calls, so earlier calls and reseeding the C
// library's generator cannot change a result.
TEST(TEncrypt, SameTextSameResultWhateverHappenedBetween) {
  const TEncrypt scrambler = MainWindowScrambler();
  const std::string first = scrambler.EncryptText("mailbox-password");
  scrambler.EncryptText("something else entirely");
  scrambler.DecryptText("zzzz");
  std::srand(7);  // the program's other random numbers play no part
  EXPECT_EQ(scrambler.EncryptText("mailbox-password"), first);
}

TEST(TEncrypt, TheKeyShiftsByAThirdOfTheAlphabetAfterEachPass) {
  // With the one-character key "0" (index 1) and blanks (index 0) as text, the
  // j-th result is the key index in force, added or taken away: 1 + 31 j mod 95.
  TEncrypt scrambler = MainWindowScrambler();
  scrambler.SetKey("0");
  const std::string scrambled = scrambler.EncryptText(std::string(8, ' '));
  const std::string& alphabet = scrambler.Alphabet();
  for (std::size_t j = 0; j < scrambled.size(); ++j) {
    // For example, at j = 4: 1 + 124 = 125, and 125 mod 95 = 30.
    const std::size_t key = (1 + 31 * j) % 95;
    const std::size_t got = alphabet.find(scrambled[j]);
    // Either the key index or its complement is accepted, so the test holds whether scrambling
    // adds the key or subtracts it. The % 95 maps a key index of 0 back to 0.
    EXPECT_TRUE(got == key || got == (95 - key) % 95) << "position " << j << " index " << got;
  }
}

// The 'a' gives '_', just as in "abcdefghij". Every byte outside the alphabet comes out above 126,
// so decryption cannot restore it.
TEST(TEncrypt, CharactersOutsideTheAlphabetBecomeRawBytesThatDoNotComeBack) {
  const TEncrypt scrambler = MainWindowScrambler();
  const std::string plain = std::string("a\x01") + "\xE3\x81\x82";  // a control byte, a multi-byte character
  const std::string scrambled = scrambler.EncryptText(plain);
  ASSERT_EQ(scrambled.size(), plain.size());
  EXPECT_EQ(scrambled[0], '_');
  for (std::size_t i = 1; i < scrambled.size(); ++i) {
    EXPECT_GE(static_cast<unsigned char>(scrambled[i]), 95) << i;  // no alphabet character
    EXPECT_GT(static_cast<unsigned char>(scrambled[i]), 126) << i;
  }
  EXPECT_NE(scrambler.DecryptText(scrambled), plain);
}

// An empty key leaves both Key() and the output unchanged. The last step shows that a non-empty
// key does take effect.
TEST(TEncrypt, AnEmptyKeyIsIgnored) {
  TEncrypt scrambler = MainWindowScrambler();
  const std::string before = scrambler.EncryptText("secret");
  scrambler.SetKey("");
  EXPECT_EQ(scrambler.Key(), "pKdwwtRLMx");
  EXPECT_EQ(scrambler.EncryptText("secret"), before);
  scrambler.SetKey("other");
  EXPECT_NE(scrambler.EncryptText("secret"), before);
}

}  // namespace
}  // namespace kesto
