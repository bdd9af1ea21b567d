// Runs the real main window's refresh cycle N times and, under callgrind,
// counts only the cycles: start-up and the waits between cycles are outside
// the counted region. Usage:
//   valgrind --tool=callgrind --collect-atstart=no bench_cycle [CYCLES] [WARMUP]
// The program folder is a fresh temporary one with the shipped skins copied
// in and a settings file that chooses the default skin and the CPU usage as
// the tray number (TrayInfo=4).
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
// Without valgrind's header the driver still runs, counting nothing.
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "core/main_form.h"
#include "dialogs/message_box.h"
#include "system/platform_defaults.h"

namespace {

bool CopyFolder(const QString& from, const QString& to) {
  QDir source(from);
  if (!source.exists() || !QDir().mkpath(to)) return false;
  for (const QFileInfo& entry : source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QString target = to + "/" + entry.fileName();
    if (entry.isDir() ? !CopyFolder(entry.filePath(), target) : !QFile::copy(entry.filePath(), target)) return false;
  }
  return true;
}

int Argument(int argc, char** argv, int index, int fallback) {
  return argc > index ? std::atoi(argv[index]) : fallback;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The program's own choice of theme and event loop, so the cycle counted is its cycle.
  const auto platformSettings = kesto::ApplyLightPlatformSettings();
  QApplication app(argc, argv);
  kesto::ForgetPlatformSettings(platformSettings);
  const int cycles = Argument(argc, argv, 1, 50);
  const int warmup = Argument(argc, argv, 2, 10);

  QTemporaryDir folder;
  const QString skins = QCoreApplication::applicationDirPath() + "/skin";
  if (!folder.isValid() || !CopyFolder(skins, folder.path() + "/skin")) {
    std::fprintf(stderr, "bench_cycle: cannot copy the skins from %s\n", qPrintable(skins));
    return 1;
  }
  const std::string programFolder = folder.path().toStdString() + "/";
  const std::string settingsPath = programFolder + "kestomon.ini";
  if (std::FILE* ini = std::fopen(settingsPath.c_str(), "w")) {
    std::fputs("[Kestomon]\nSkin=skin\\default\\default.xml\nTrayInfo=4\nRefreshInterval=1000\n", ini);
    std::fclose(ini);
  }

  kesto::ScriptedMessageBoxes boxes;  // nothing may wait for a user
  kesto::MainFormEnvironment env;
  env.programFolder = programFolder;
  env.settingsPath = settingsPath;
  env.machine = kesto::CreatePlatformMachineSource();
  env.interfaces = kesto::CreatePlatformInterfaceSource();
  env.messageBoxes = &boxes;
  env.terminate = [] {};

  auto form = std::make_unique<kesto::TMainForm>(std::move(env));
  form->ShowAtStart();
  // The cycles are driven from here, not by the probe's own timer.
  form->SystemProbe().SetAutoRefresh(false);
  auto cycle = [&form] {
    form->SystemProbe().Refresh();
    // The repaints the cycle asked for happen here.
    QCoreApplication::processEvents();
  };
  // The CPU figure needs the clock to move between two samples: the kernel's
  // counters advance every 10 ms.
  auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(25)); };

  for (int i = 0; i < warmup; ++i) {
    pause();
    cycle();
    form->SystemProbe().SetAutoRefresh(false);
  }
  CALLGRIND_ZERO_STATS;
  for (int i = 0; i < cycles; ++i) {
    pause();
    CALLGRIND_TOGGLE_COLLECT;
    cycle();
    CALLGRIND_TOGGLE_COLLECT;
    form->SystemProbe().SetAutoRefresh(false);
  }
  CALLGRIND_DUMP_STATS_AT("cycles");
  std::printf("cycles %d\n", cycles);
  if (!boxes.shown.empty()) std::fprintf(stderr, "bench_cycle: message box: %s\n", boxes.shown.front().text.c_str());
  form.reset();
  return boxes.shown.empty() ? 0 : 1;
}
