// The program as a process: one instance per user, signals and commands from
// other processes end it cleanly.
#include <QProcess>
#include <QProcessEnvironment>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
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

// The second start hands over to the first (which shows itself) and ends,
// even when it comes while the first has not started to listen yet.
TEST_F(ProgramFixture, SecondStartHandsOverToTheFirstAndEnds) {
  auto first = Launch();
  ASSERT_TRUE(HoldsLock(*first));
  std::string err;
  EXPECT_EQ(RunToEnd({}, &err), 0);
  EXPECT_EQ(err, "");
  EXPECT_EQ(first->state(), QProcess::Running);
  EXPECT_EQ(EndWith(*first, SIGTERM), 0);
}

// The copy has no skins beside it: the start names on stderr every folder it
// searched, in order, and goes on to take its commands.
TEST_F(ProgramFixture, AStartWithoutSkinsSaysWhereItLooked) {
  const test::TempDir data;
  auto gadget =
      Launch([&data](QProcessEnvironment& env) { env.insert("XDG_DATA_HOME", QString::fromStdString(data.Path())); },
             {}, QProcess::SeparateChannels);
  ASSERT_TRUE(HoldsLock(*gadget));
  std::string err;
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (err.find("into ") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    gadget->waitForReadyRead(100);
    err += gadget->readAllStandardError().toStdString();
  }
  const std::string programFolder = std::filesystem::path(program).parent_path().string();
  const std::string folders[] = {
      programFolder + "/skin/",
      std::filesystem::path(programFolder + "/../share/kestomon/skin/").lexically_normal().string(),
      data.Path() + "/kestomon/skin/"};
  std::size_t at = err.find("kestomon: No skin was found.");
  ASSERT_NE(at, std::string::npos) << err;
  for (const std::string& folder : folders) {
    at = err.find("\n  " + folder + "\n", at);
    ASSERT_NE(at, std::string::npos) << folder << " in order in:\n" << err;
  }
  EXPECT_NE(err.find("Install the skins", at), std::string::npos) << err;
  EXPECT_EQ(RunToEnd({"--quit"}), 0) << "the notice does not hold the gadget up";
  ASSERT_TRUE(gadget->waitForFinished(20000));
  EXPECT_EQ(gadget->exitCode(), 0);
}

TEST_F(ProgramFixture, QuitCommandEndsTheGadgetWithTheSettingsSaved) {
  std::string err;
  EXPECT_EQ(RunToEnd({"--quit"}, &err), 1) << "no gadget yet";
  EXPECT_EQ(err, "kestomon: no gadget is running\n");
  auto gadget = Launch();
  ASSERT_TRUE(HoldsLock(*gadget));
  EXPECT_EQ(RunToEnd({"--quit"}, &err), 0);
  EXPECT_EQ(err, "");
  ASSERT_TRUE(gadget->waitForFinished(20000));
  EXPECT_EQ(gadget->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(gadget->exitCode(), 0);
  const ProfileFile settings(dir.File("kestomon.ini"));
  EXPECT_EQ(settings.ReadString("Kestomon", "FormX", "missing"), "100");
  EXPECT_FALSE(std::filesystem::exists(runtime.File("kestomon-commands.socket")));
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

// True when the process `pid` waits for a file lock (a "->" line of /proc/locks).
bool WaitsForAFileLock(qint64 pid) {
  std::ifstream locks("/proc/locks");
  const std::string waiter = " " + std::to_string(pid) + " ";
  for (std::string line; std::getline(locks, line);)
    if (line.find("->") != std::string::npos && line.find(waiter) != std::string::npos) return true;
  return false;
}

// The next gadget may start only once this one has saved its settings: the
// shutdown's write is held up here (its writers take turns through a lock on
// the temporary file, which the test holds), and meanwhile the single-instance
// lock must still be taken.
TEST_F(ProgramFixture, TheInstanceLockOutlivesTheSettingsWrite) {
  auto process = Launch();
  ASSERT_TRUE(HoldsLock(*process));
  const int turn = ::open(dir.File("kestomon.ini.tmp").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(turn, 0);
  ASSERT_EQ(::flock(turn, LOCK_EX), 0);
  ::kill(static_cast<pid_t>(process->processId()), SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!WaitsForAFileLock(process->processId()) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(2ms);
  ASSERT_TRUE(WaitsForAFileLock(process->processId())) << "the shutdown write never came";

  const int lock = ::open(runtime.File("ABEDX_Mutex.lock").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(lock, 0);
  EXPECT_NE(::flock(lock, LOCK_EX | LOCK_NB), 0) << "released before the settings were saved";
  ::close(lock);

  ::close(turn);  // the write goes on
  ASSERT_TRUE(process->waitForFinished(20000));
  EXPECT_EQ(process->exitCode(), 0);
  const ProfileFile settings(dir.File("kestomon.ini"));
  EXPECT_EQ(settings.ReadString("Kestomon", "FormX", "missing"), "100");
}

TEST_F(ProgramFixture, KilledInstanceDoesNotBlockTheNextStart) {
  auto killed = Launch();
  ASSERT_TRUE(Appears(runtime.File("kestomon-commands.socket")));
  EndWith(*killed, SIGKILL);  // leaves its socket file behind
  auto next = Launch();
  ASSERT_TRUE(HoldsLock(*next)) << "the next start gave up";
  // The socket the killed one left is the next one's now.
  EXPECT_EQ(RunToEnd({"--quit"}), 0);
  ASSERT_TRUE(next->waitForFinished(20000));
  EXPECT_EQ(next->exitCode(), 0);
}

}  // namespace
}  // namespace kesto
