// The program as a process: one instance per user, signals end it cleanly.
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "core/profile_file.h"
#include "support/temp_dir.h"

namespace kesto {
namespace {

using namespace std::chrono_literals;

// A copy of the program in a folder of its own, so its settings file and
// lock are the test's.
struct ProgramFixture : ::testing::Test {
  test::TempDir dir;
  test::TempDir runtime;
  std::string program;

  ProgramFixture() {
    program = dir.File("kestomon");
    std::filesystem::copy_file(KESTO_BIN_DIR "/kestomon", program);
  }

  std::unique_ptr<QProcess> Launch() {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.Path()));
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    process->setProcessEnvironment(env);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QString::fromStdString(program), {});
    EXPECT_TRUE(process->waitForStarted(10000));
    return process;
  }

  // True once the process holds the single-instance lock.
  bool HoldsLock(const QProcess& process) {
    const std::string lock = runtime.File("ABEDX_Mutex.lock");
    const std::string fds = "/proc/" + std::to_string(process.processId()) + "/fd";
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
      std::error_code error;
      for (const auto& fd : std::filesystem::directory_iterator(fds, error)) {
        std::error_code linkError;
        if (std::filesystem::read_symlink(fd.path(), linkError).string() == lock) return true;
      }
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }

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
