// Runs the real main window's refresh cycle N times and, under callgrind,
// counts only the cycles: start-up and the waits between cycles are outside
// the counted region. Usage:
//   valgrind --tool=callgrind --collect-atstart=no bench_cycle [CYCLES] [WARMUP] [TRAY]
// TRAY "sni" shows the tray icon as a StatusNotifierItem on a private bus
// with a tray host that fetches each new picture (bench_sni_host); without
// it the tray is the platform's (Qt's tray icon offscreen).
// With TRAY_CHANGES=1 in the environment the CPU figure is made to differ
// from cycle to cycle (varying_cpu_source.h), so that every refresh gives
// the tray a new number. The driver prints how many of the counted cycles
// gave the tray a new picture ("tray_pictures").
// The program folder is a fresh temporary one with the shipped skins copied
// in and a settings file that chooses a shipped skin (the default one, or
// the folder SKIN names: SKIN=sensors) and the CPU usage as the tray number
// (TrayInfo=4).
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
#include "counting_tray_backend.h"
#include "dialogs/message_box.h"
#include "sni_bench_desktop.h"
#include "system/platform_defaults.h"
#include "varying_cpu_source.h"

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
  const bool sni = argc > 3 && std::string(argv[3]) == "sni";

  QTemporaryDir folder;
  const QString skins = QCoreApplication::applicationDirPath() + "/skin";
  if (!folder.isValid() || !CopyFolder(skins, folder.path() + "/skin")) {
    std::fprintf(stderr, "bench_cycle: cannot copy the skins from %s\n", qPrintable(skins));
    return 1;
  }
  const std::string programFolder = folder.path().toStdString() + "/";
  const std::string settingsPath = programFolder + "kestomon.ini";
  const QString skin = qEnvironmentVariable("SKIN", "default");
  if (skin.isEmpty() || !QFile::exists(QString("%1/skin/%2/%2.xml").arg(folder.path(), skin))) {
    std::fprintf(stderr, "bench_cycle: no shipped skin named \"%s\"\n", qPrintable(skin));
    return 1;
  }
  if (std::FILE* ini = std::fopen(settingsPath.c_str(), "w")) {
    const QString settings = QString("[Kestomon]\nSkin=skin\\%1\\%1.xml\nTrayInfo=4\nRefreshInterval=1000\n").arg(skin);
    std::fputs(settings.toUtf8().constData(), ini);
    std::fclose(ini);
  }

  kesto::ScriptedMessageBoxes boxes;  // nothing may wait for a user
  kesto::MainFormEnvironment env;
  env.programFolder = programFolder;
  env.settingsPath = settingsPath;
  env.machine = kesto::CreatePlatformMachineSource();
  // TRAY_CHANGES=1: a new tray number every refresh; TRAY_CHANGES=0: never one.
  if (qEnvironmentVariableIsSet("TRAY_CHANGES"))
    env.machine = std::make_unique<kesto::bench::VaryingCpuSource>(std::move(env.machine),
                                                                   qEnvironmentVariableIntValue("TRAY_CHANGES") == 1);
  env.interfaces = kesto::CreatePlatformInterfaceSource();
  env.messageBoxes = &boxes;
  env.terminate = [] {};
  kesto::bench::SniBenchDesktop desktop;
  if (sni) {
    if (!desktop.Start(QCoreApplication::applicationDirPath() + "/bench_sni_host")) return 1;
    env.trayBackend = desktop.TrayFactory();
  }
  int pictures = 0;
  const kesto::TrayBackendFactory tray = env.trayBackend ? env.trayBackend : kesto::MakeTrayBackend;
  env.trayBackend = [tray, &pictures](kesto::TrayBackend::Sink sink) {
    return std::make_unique<kesto::bench::CountingTrayBackend>(tray(std::move(sink)), pictures);
  };

  auto form = std::make_unique<kesto::TMainForm>(std::move(env));
  form->ShowAtStart();
  if (sni && !desktop.WaitForItem()) {
    std::fprintf(stderr, "bench_cycle: the tray host never took the item\n");
    return 1;
  }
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
  const int picturesBefore = pictures;
  for (int i = 0; i < cycles; ++i) {
    pause();
    CALLGRIND_TOGGLE_COLLECT;
    cycle();
    CALLGRIND_TOGGLE_COLLECT;
    form->SystemProbe().SetAutoRefresh(false);
  }
  CALLGRIND_DUMP_STATS_AT("cycles");
  std::printf("cycles %d\n", cycles);
  std::printf("tray_pictures %d\n", pictures - picturesBefore);
  if (!boxes.shown.empty()) std::fprintf(stderr, "bench_cycle: message box: %s\n", boxes.shown.front().text.c_str());
  form.reset();
  return boxes.shown.empty() ? 0 : 1;
}
