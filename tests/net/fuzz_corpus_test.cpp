// Replays the fuzzers' corpora, so inputs that once found a fault stay tested
// in every ordinary build.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../../fuzz/net/net_fuzz_targets.h"
#include "support/temp_dir.h"

namespace kesto {
namespace {

void Replay(const std::string& folder, void (*target)(const std::uint8_t*, std::size_t)) {
  const std::filesystem::path path = std::filesystem::path(KESTO_NET_CORPORA) / folder;
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    if (!entry.is_regular_file()) continue;
    SCOPED_TRACE(entry.path().string());
    const std::string bytes = test::ReadFile(entry.path().string());
    target(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    ++files;
  }
  EXPECT_GT(files, 0) << path;
}

TEST(NetFuzzCorpus, SntpReplies) { Replay("corpus_sntp", fuzz::SntpReply); }
TEST(NetFuzzCorpus, Pop3Replies) { Replay("corpus_pop3", fuzz::Pop3Replies); }

}  // namespace
}  // namespace kesto
