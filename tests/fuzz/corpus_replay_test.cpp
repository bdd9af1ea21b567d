// Replays the skin and settings fuzzers' corpora, so inputs that once found a
// fault stay tested in every ordinary build.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "../../fuzz/settings/settings_fuzz_targets.h"
#include "../../fuzz/skin/skin_fuzz_target.h"
#include "support/temp_dir.h"

namespace kesto {
namespace {

// Feeds every regular file in the folder to target and expects at least one file. This keeps an
// empty or misnamed corpus folder from passing silently.
void Replay(const std::string& folder, const std::function<void(std::string_view)>& target) {
  // KESTO_FUZZ_DIR must be defined by the build, and a missing folder makes directory_iterator
  // throw.
  const std::filesystem::path path = std::filesystem::path(KESTO_FUZZ_DIR) / folder;
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    if (!entry.is_regular_file()) continue;
    // Names the input file in any failure the target reports.
    SCOPED_TRACE(entry.path().string());
    const std::string bytes = test::ReadFile(entry.path().string());
    target(bytes);
    ++files;
  }
  EXPECT_GT(files, 0) << path;
}

TEST(FuzzCorpus, Skins) {
  test::TempDir folder;
  // One temporary folder serves every input, one after another.
  Replay("skin/corpus", [&folder](std::string_view bytes) { fuzz::LoadSkinFrom(folder.Path(), bytes); });
}

TEST(FuzzCorpus, ProfileFiles) {
  test::TempDir folder;
  Replay("settings/corpus_profile",
         [&folder](std::string_view bytes) { fuzz::ProfileRoundTrip(folder.File("kestomon.ini"), bytes); });
}

TEST(FuzzCorpus, SettingsValues) {
  Replay("settings/corpus_values", [](std::string_view bytes) {
    // The raw bytes are passed to the values fuzzer as unsigned bytes with their length.
    fuzz::SettingsValues(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  });
}

}  // namespace
}  // namespace kesto
