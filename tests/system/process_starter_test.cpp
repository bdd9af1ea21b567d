// The process starter runs the program a command line names, with its
// arguments split as a shell splits them, and never through a shell.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/temp_dir.h"
#include "system/process_starter.h"

namespace kesto {
namespace {

// The detached program runs on its own; wait until its file appears.
bool Appears(const std::string& path) {
  for (int i = 0; i < 200; ++i) {
    if (std::filesystem::exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return false;
}

TEST(ProcessStarter, QuotedWordsStayWholeAndShellCodeIsOnlyText) {
  test::TempDir dir;
  const auto starter = MakeProcessStarter();
  // A shell would run the substitution and name the file after what `id`
  // prints; the program itself gets the text as it stands.
  const std::string line = "/usr/bin/touch \"" + dir.File("a b") + "\" " + dir.File("$(id)");
  ASSERT_TRUE(starter->Start(line));
  EXPECT_TRUE(Appears(dir.File("a b"))) << "the quoted name is one argument";
  EXPECT_TRUE(Appears(dir.File("$(id)"))) << "no shell ran the substitution";
}

TEST(ProcessStarter, NothingToStartIsAFailure) {
  const auto starter = MakeProcessStarter();
  struct Case {
    const char* name;
    const char* commandLine;
  } cases[] = {
      {"empty", ""},
      {"blanks only", "   "},
      {"no such program", "/nonexistent/kestomon-no-such-program --flag"},
  };
  for (const Case& c : cases) EXPECT_FALSE(starter->Start(c.commandLine)) << c.name;
}

}  // namespace
}  // namespace kesto
