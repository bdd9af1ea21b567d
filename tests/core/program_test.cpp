// The program as a process: one instance per user, signals end it cleanly.
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "program_copy.h"
#include "settings/profile_file.h"

namespace kesto {
namespace {

using namespace std::chrono_literals;

struct ProgramFixture : ::testing::Test, test::ProgramCopy {
  static int EndWith(QProcess& process, int signal) {
    ::kill(static_cast<pid_t>(process.processId()), signal);
    EXPECT_TRUE(process.waitForFinished(20000));
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  }
};

TEST_F(ProgramFixture, SecondStartEndsAtOnceAndSilently) {
  auto first = Launch();
  ASSERT_TRUE(HoldsLock(*first));
  auto second = Launch();
  ASSERT_TRUE(second->waitForFinished(20000));
  EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second->exitCode(), 0);
  EXPECT_TRUE(second->readAllStandardOutput().isEmpty());
  EXPECT_EQ(first->state(), QProcess::Running);
  EXPECT_EQ(EndWith(*first, SIGTERM), 0);
}

TEST_F(ProgramFixture, TerminationSignalsSaveTheSettings) {
  for (const int signal : {SIGTERM, SIGINT}) {
    std::filesystem::remove(dir.File("kestomon.ini"));
    auto process = Launch();
    ASSERT_TRUE(HoldsLock(*process));
    EXPECT_EQ(EndWith(*process, signal), 0) << "signal " << signal;
    const ProfileFile settings(dir.File("kestomon.ini"));
    EXPECT_EQ(settings.ReadString("Kestomon", "FormX", "missing"), "100") << "signal " << signal;
    EXPECT_EQ(settings.ReadString("Kestomon", "AlwaysOnTop", "missing"), "1") << "signal " << signal;
  }
}

TEST_F(ProgramFixture, KilledInstanceDoesNotBlockTheNextStart) {
  auto killed = Launch();
  ASSERT_TRUE(HoldsLock(*killed));
  EndWith(*killed, SIGKILL);
  auto next = Launch();
  ASSERT_TRUE(HoldsLock(*next)) << "the next start gave up";
  EXPECT_EQ(EndWith(*next, SIGTERM), 0);
}

}  // namespace
}  // namespace kesto
