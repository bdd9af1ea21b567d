#pragma once
// A copy of the program in a folder of its own, started as a process, so that
// its settings file and its single-instance lock are the test's.
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "support/temp_dir.h"

namespace kesto::test {

struct ProgramCopy {
  TempDir dir;
  TempDir runtime;
  std::string program = dir.File("kestomon");

  ProgramCopy() { std::filesystem::copy_file(KESTO_BIN_DIR "/kestomon", program); }

  // Headless, with the test's runtime folder and no leak report at the end;
  // `adjust` may change that environment further. Without `arguments`, the gadget.
  std::unique_ptr<QProcess> Launch(const std::function<void(QProcessEnvironment&)>& adjust = {},
                                   const QStringList& arguments = {},
                                   QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.Path()));
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    if (adjust) adjust(env);
    process->setProcessEnvironment(env);
    process->setProcessChannelMode(channels);
    process->start(QString::fromStdString(program), arguments);
    EXPECT_TRUE(process->waitForStarted(10000));
    return process;
  }

  // "kestomon ARGUMENTS" run to its end beside the gadget; its exit code
  // (-1 after a crash), and what it wrote to stderr in `err`.
  int RunToEnd(const QStringList& arguments, std::string* err = nullptr) {
    auto process = Launch({}, arguments, QProcess::SeparateChannels);
    EXPECT_TRUE(process->waitForFinished(20000));
    if (err != nullptr) *err = process->readAllStandardError().toStdString();
    return process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
  }

  // True once a file exists at `path` (within 20 s).
  static bool Appears(const std::string& path) {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!std::filesystem::exists(path) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(2ms);
    return std::filesystem::exists(path);
  }

  // True once the process holds its single-instance lock: from then on a
  // termination signal ends in the shutdown write.
  bool HoldsLock(const QProcess& process) {
    using namespace std::chrono_literals;
    const std::string lock = runtime.File("ABEDX_Mutex.lock");
    const std::string fds = "/proc/" + std::to_string(process.processId()) + "/fd";
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::chrono::steady_clock::now() < deadline) {
      std::error_code error;
      for (const auto& fd : std::filesystem::directory_iterator(fds, error)) {
        std::error_code linkError;
        if (std::filesystem::read_symlink(fd.path(), linkError).string() == lock) return true;
      }
      std::this_thread::sleep_for(2ms);
    }
    return false;
  }
};

}  // namespace kesto::test
