// The program on an X display with no session bus: nothing it starts may
// outlive it. libdbus would start dbus-launch for a missing session bus, and
// the bus daemon that leaves behind lives as long as the X display.
#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "program_copy.h"
#include "support/temp_dir.h"

namespace kesto {
namespace {

// The processes whose parent is this test: with the test a subreaper, that
// includes every orphan of the processes it started.
std::vector<pid_t> ChildrenOfThisTest() {
  std::vector<pid_t> children;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (comm) state ppid ...: comm may hold spaces, so read after its ')'.
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    int parent = 0;
    if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent) != 2) continue;
    if (parent == ::getpid() && state != 'Z') children.push_back(static_cast<pid_t>(std::stoi(name)));
  }
  return children;
}

struct NoSessionBus : ::testing::Test, test::ProgramCopy {
  test::TempDir fakes;
  std::string launched = fakes.File("launched");
  std::unique_ptr<QProcess> xvfb;
  QString display;

  void SetUp() override {
    // A dbus-launch found on the PATH (libdbus looks there when its own is
    // missing) notes that it was asked and leaves a stand-in daemon behind.
    const std::string script = fakes.Write("dbus-launch",
                                           "#!/bin/sh\n"
                                           "echo \"$@\" >> '" +
                                               launched +
                                               "'\n"
                                               "sleep 120 </dev/null >/dev/null 2>&1 &\n"
                                               "exit 1\n");
    ::chmod(script.c_str(), 0755);
    // Xvfb picks a free display itself and writes its number once it accepts connections.
    xvfb = std::make_unique<QProcess>();
    xvfb->start("Xvfb", {"-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp"});
    if (!xvfb->waitForStarted(10000)) GTEST_SKIP() << "no Xvfb";
    QByteArray number;
    while (!number.contains('\n') && xvfb->state() == QProcess::Running && xvfb->waitForReadyRead(10000))
      number += xvfb->readAllStandardOutput();
    ASSERT_TRUE(number.contains('\n')) << "Xvfb did not start";
    display = ":" + QString::fromLatin1(number.trimmed());
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  }

  void TearDown() override {
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    if (xvfb && xvfb->state() != QProcess::NotRunning) {
      xvfb->terminate();
      if (!xvfb->waitForFinished(10000)) xvfb->kill();
      xvfb->waitForFinished(10000);
    }
  }
};

TEST_F(NoSessionBus, NothingTheProgramStartsOutlivesIt) {
  auto program = Launch([&](QProcessEnvironment& env) {
    env.remove("QT_QPA_PLATFORM");
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    env.insert("DISPLAY", display);
    env.insert("PATH", QString::fromStdString(fakes.Path()) + ":" + env.value("PATH"));
  });
  ASSERT_TRUE(HoldsLock(*program));
  // The window is shown before the signal is looked at: the program has asked
  // all it asks at its start by the time it ends.
  ::kill(static_cast<pid_t>(program->processId()), SIGTERM);
  ASSERT_TRUE(program->waitForFinished(20000));
  EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program->exitCode(), 0);

  EXPECT_FALSE(std::filesystem::exists(launched)) << "dbus-launch was started: " << test::ReadFile(launched);
  const pid_t server = static_cast<pid_t>(xvfb->processId());
  std::vector<pid_t> strays;
  for (const pid_t child : ChildrenOfThisTest())
    if (child != server) strays.push_back(child);
  EXPECT_TRUE(strays.empty()) << strays.size() << " process(es) outlived the program";
  for (const pid_t stray : strays) {
    ::kill(stray, SIGKILL);
    ::waitpid(stray, nullptr, 0);
  }
}

}  // namespace
}  // namespace kesto
