#include "settings/trusted_skins.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "settings/settings_file.h"
#include "support/temp_dir.h"

namespace kesto {
namespace {

const std::string kHashA(64, 'a');
const std::string kHashB = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

// The list goes through the settings file and back unchanged, whatever the
// paths hold: the separators, the escape character, what the profile rules
// would trim, unquote or break into two lines.
TEST(TrustedSkins, SurviveTheSettingsFile) {
  const std::vector<TrustedSkin> skins = {
      {"/home/a/skin/plain/plain.xml", kHashA},
      {"/home/a/skin/bar|and;semi/x.xml", kHashB},
      {"/home/a/50%25 off/%7C.xml", kHashA},
      {" leading and trailing ", kHashB},
      {"'quoted'", kHashA},
      {"\"double\"", kHashB},
      {"/two\nlines\r/tab\there.xml", kHashA},
      {"/ホーム/スキン/猫.xml", kHashB},
      {"|;|;", kHashA},
  };
  test::TempDir dir;
  const std::string path = dir.File("kestomon.ini");
  {
    SettingsFile file(path);
    file.Write(settings::TrustedSkins, FormatTrustedSkins(skins));
    file.Close();
  }
  EXPECT_EQ(ParseTrustedSkins(SettingsFile(path).Read(settings::TrustedSkins)), skins);
}

TEST(TrustedSkins, DamagedEntriesAreLeftOut) {
  const std::string good = "/s/good.xml|" + kHashA;
  struct Case {
    std::string damaged;
  } cases[] = {
      {"/s/x.xml|" + kHashA.substr(1)},            // a hash cut short
      {"/s/x.xml|" + std::string(64, 'A')},        // not the form written
      {"/s/x.xml|" + std::string(63, 'a') + "g"},  // not hex
      {"/s/x.xml" + kHashA},                       // no separator
      {"|" + kHashA},                              // no path
      {"/s/%zz.xml|" + kHashA},                    // a bad escape
      {"/s/x.xml%7|" + kHashA},                    // an escape cut short
      {"/s/x|y.xml|" + kHashA},                    // a separator unescaped
      {""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseTrustedSkins(c.damaged + ";" + good), (std::vector<TrustedSkin>{{"/s/good.xml", kHashA}}))
        << c.damaged;
    EXPECT_EQ(ParseTrustedSkins(good + ";" + c.damaged), (std::vector<TrustedSkin>{{"/s/good.xml", kHashA}}))
        << c.damaged;
  }
}

TEST(TrustedSkins, OneEntryPerFileTheNewestLast) {
  std::vector<TrustedSkin> skins;
  AddTrustedSkin(skins, {"/s/a.xml", kHashA});
  AddTrustedSkin(skins, {"/s/b.xml", kHashA});
  AddTrustedSkin(skins, {"/s/a.xml", kHashB});  // the same file, edited
  EXPECT_EQ(skins, (std::vector<TrustedSkin>{{"/s/b.xml", kHashA}, {"/s/a.xml", kHashB}}));
  EXPECT_TRUE(IsTrustedSkin(skins, {"/s/a.xml", kHashB}));
  EXPECT_FALSE(IsTrustedSkin(skins, {"/s/a.xml", kHashA}));
  EXPECT_FALSE(IsTrustedSkin(skins, {"/s/A.xml", kHashB})) << "paths are case-sensitive";
}

// A list longer than a profile value can be read back loses its oldest
// entries whole, never half an entry.
TEST(TrustedSkins, AFullValueDropsTheOldest) {
  std::vector<TrustedSkin> skins;
  for (int i = 0; i < 40; ++i) skins.push_back({"/home/someone/skins/skin" + std::to_string(i) + "/main.xml", kHashA});
  const std::string text = FormatTrustedSkins(skins);
  EXPECT_LE(text.size(), ProfileFile::kMaxValueLength);
  const std::vector<TrustedSkin> kept = ParseTrustedSkins(text);
  ASSERT_FALSE(kept.empty());
  ASSERT_LT(kept.size(), skins.size());
  EXPECT_TRUE(std::equal(kept.begin(), kept.end(), skins.end() - static_cast<std::ptrdiff_t>(kept.size())));
}

TEST(SkinFileHash, IsTheSha256OfTheBytesOrNothing) {
  test::TempDir dir;
  EXPECT_EQ(SkinFileHash(dir.Write("abc.xml", "abc")), kHashB);
  EXPECT_EQ(SkinFileHash(dir.Write("empty.xml", "")),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(SkinFileHash(dir.File("missing.xml")), std::nullopt);
  EXPECT_EQ(SkinFileHash(dir.Path()), std::nullopt) << "a folder";
  const std::string fifo = dir.File("fifo.xml");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(SkinFileHash(fifo), std::nullopt) << "a FIFO without a writer does not hang";
}

}  // namespace
}  // namespace kesto
