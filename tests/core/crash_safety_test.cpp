// The settings file survives the program being killed at any moment of its
// shutdown write: afterwards it holds exactly the old or the new text, never
// an empty or partial one, and beside it lies at most one temporary file.
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "program_copy.h"

namespace kesto {
namespace {

using namespace std::chrono_literals;

constexpr int kShutdownWrites = 100;

// A settings file of many keys around the ones the shutdown writes, which are
// spelled so that writing them changes the text (blanks around "=").
std::string OldSettings() {
  std::string text = "; kept as it is\r\n[Kestomon]\r\n";
  text += "FormX = 140\r\nFormY = 120\r\nTrayInfo = 0\r\nTransParency = 0\r\nSnap = 0\r\nAlwaysOnTop = 1\r\n";
  text += "Skin = skin\\default\\default.xml\r\nRefreshInterval=2000\r\n";
  for (int section = 0; section < 40; ++section) {
    text += "[Filler" + std::to_string(section) + "]\r\n";
    for (int key = 0; key < 100; ++key)
      text += "Key" + std::to_string(key) + "=" + std::string(60, static_cast<char>('a' + key % 26)) + "\r\n";
  }
  return text;
}

struct CrashSafety : ::testing::Test, test::ProgramCopy {
  std::string settings = dir.File("kestomon.ini");

  // Files the writer left beside the settings file: the temporary one of a
  // write that was cut short.
  std::vector<std::string> Leftovers() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("kestomon.ini.", 0) == 0) names.push_back(name);
    }
    return names;
  }

  void ShutDownCleanly(QProcess& process) {
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(20000));
  }
};

TEST_F(CrashSafety, KilledDuringTheShutdownWriteLeavesTheOldOrTheNewFile) {
  const std::string oldText = OldSettings();

  // The text a clean shutdown writes, twice, so that it is known to be the same every time.
  std::string newText;
  qint64 shutdownMs = 0;
  for (int run = 0; run < 2; ++run) {
    dir.Write("kestomon.ini", oldText);
    auto process = Launch();
    ASSERT_TRUE(HoldsLock(*process));
    QElapsedTimer clock;
    clock.start();
    ASSERT_NO_FATAL_FAILURE(ShutDownCleanly(*process));
    shutdownMs = std::max(shutdownMs, clock.elapsed());
    const std::string written = test::ReadFile(settings);
    ASSERT_NE(written, oldText) << "the shutdown wrote nothing new";
    if (run == 0) newText = written;
    ASSERT_EQ(written, newText) << "two clean shutdowns wrote different texts";
  }
  ASSERT_EQ(Leftovers(), std::vector<std::string>{});

  // What a cut-short write leaves stays for the rounds after it, whose writes
  // must reuse it rather than add another.

  // The kill lands anywhere from the signal to a little after a clean shutdown would have ended.
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> delayMs(0, static_cast<int>(shutdownMs * 5 / 4) + 5);
  int keptOld = 0, gotNew = 0, roundsLeavingOne = 0;
  for (int round = 0; round < kShutdownWrites; ++round) {
    dir.Write("kestomon.ini", oldText);
    auto process = Launch();
    ASSERT_TRUE(HoldsLock(*process)) << "round " << round;
    const int delay = delayMs(random);
    ::kill(static_cast<pid_t>(process->processId()), SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    ::kill(static_cast<pid_t>(process->processId()), SIGKILL);
    ASSERT_TRUE(process->waitForFinished(20000));

    const std::string after = test::ReadFile(settings);
    if (after == oldText) {
      ++keptOld;
    } else if (after == newText) {
      ++gotNew;
    } else {
      ADD_FAILURE() << "round " << round << ", killed " << delay << " ms after the signal: the file holds "
                    << after.size() << " bytes, neither the old (" << oldText.size() << ") nor the new ("
                    << newText.size() << ") text";
    }
    const std::vector<std::string> left = Leftovers();
    EXPECT_LE(left.size(), 1u) << "round " << round << ": " << ::testing::PrintToString(left);
    if (!left.empty()) ++roundsLeavingOne;
  }
  std::printf(
      "[ figures  ] %d rounds: %d kept the old text, %d had the new one; %d ended with a temporary file "
      "beside it; clean shutdown %lld ms\n",
      kShutdownWrites, keptOld, gotNew, roundsLeavingOne, static_cast<long long>(shutdownMs));
  EXPECT_EQ(keptOld + gotNew, kShutdownWrites);

  // The next write that is not cut short takes the stray file away.
  dir.Write("kestomon.ini", oldText);
  auto process = Launch();
  ASSERT_TRUE(HoldsLock(*process));
  ASSERT_NO_FATAL_FAILURE(ShutDownCleanly(*process));
  EXPECT_EQ(test::ReadFile(settings), newText);
  EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

}  // namespace
}  // namespace kesto
