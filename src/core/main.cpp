// Program entry: one gadget per user, the main window, the message loop; or,
// with an option, one console job (see kestomon --help).
#include <QApplication>
#include <QThreadPool>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/gadget_command.h"
#include "cli/run_job.h"
#include "core/main_form.h"
#include "core/ui_language_start.h"
#include "desktop/desktop_log.h"
#include "desktop/window_system.h"
#include "gfx/glyph_coverage.h"
#include "settings/program_paths.h"
#include "settings/settings_file.h"
#include "system/linux/resident_memory.h"
#include "system/platform_defaults.h"
#include "system/quit_signals.h"
#include "system/single_instance.h"
#include "system/unused_page_release.h"

namespace {

// How long after a menu or a dialog closed its pages are given back.
constexpr std::chrono::seconds kWindowSettles{5};

// Qt's raster engine hands large fills to the global thread pool (the
// application icon's sizes at start); an idle pool thread ends after this
// long instead of Qt's 30 s, so that the start is over within seconds.
constexpr std::chrono::milliseconds kPoolThreadIdle{1000};

// The start has settled once the first frames, the tray icon and the first
// refreshes are done and the pool threads that the start used have ended
// (their ending runs code as well). Giving the start's pages back then,
// not half a minute later, leaves the gadget in its steady state early.
std::chrono::milliseconds StartSettles() {
  const int poolExpiry = QThreadPool::globalInstance()->expiryTimeout();
  return std::chrono::milliseconds(std::max(poolExpiry, 0)) + std::chrono::seconds(2);
}

// A console job has no settings to save on the way out: Ctrl+C ends it at once.
void RestoreDefaultQuitSignals() {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
}

kesto::WindowSystemRequest WindowSystemRequestOf(const kesto::cli::CommandLine& commandLine) {
  return kesto::WindowSystemRequestOf(commandLine.windowSystem).value_or(kesto::WindowSystemRequest::Automatic);
}

}  // namespace

int main(int argc, char* argv[]) {
  kesto::CatchQuitSignals();
  // Before any text is made: the console jobs' words follow the choice too.
  kesto::InstallStartLanguage(kesto::SettingsPathFor(kesto::ProgramPath()), std::cerr);

  kesto::cli::CommandLine commandLine =
      kesto::cli::ParseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  if (commandLine.mode != kesto::cli::Mode::Gadget) {
    RestoreDefaultQuitSignals();
    return kesto::cli::RunJob(commandLine, argc, argv, std::cout, std::cerr);
  }

  kesto::SingleInstance instance;
  // A second start shows the gadget that runs, and ends.
  if (!instance.Acquire())
    if (const auto exitCode = kesto::cli::ShowRunningGadget(instance, std::cerr)) return *exitCode;

  const kesto::WindowSystemPlan windowSystem = kesto::PrepareWindowSystem(WindowSystemRequestOf(commandLine));
  if (!windowSystem.error.empty()) {
    std::cerr << "kestomon: " << windowSystem.error << "\n";
    return kesto::cli::kExitFailed;
  }
  qCInfo(kesto::lcDesktop).noquote() << "window system:" << QString::fromStdString(windowSystem.reason);

  kesto::ShareOneMallocArena();
  std::vector<kesto::EnvironmentSetting> platformSettings = kesto::ApplyLightPlatformSettings();
  if (windowSystem.qtPlatform) {
    // Only for Qt's start: the programs a skin starts choose their own.
    const bool usersOwn = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(*windowSystem.qtPlatform));
    if (!usersOwn) platformSettings.push_back({"QT_QPA_PLATFORM", *windowSystem.qtPlatform});
  }
  // Qt sees its own options only: "--platform wayland" would name its plug-in.
  std::vector<char*> qtArguments{argv[0]};
  for (std::string& argument : commandLine.rest) qtArguments.push_back(argument.data());
  qtArguments.push_back(nullptr);
  argc = static_cast<int>(qtArguments.size()) - 1;
  argv = qtArguments.data();
  QApplication app(argc, argv);
  kesto::ForgetPlatformSettings(platformSettings);
  kesto::KeepLanguageTheFontsDraw(std::cerr,
                                  [](const QString& text) { return kesto::FontsCanDraw(text, QApplication::font()); });
  QThreadPool::globalInstance()->setExpiryTimeout(static_cast<int>(kPoolThreadIdle.count()));
  // Qt takes its own options (-display, -platform, ...); anything left is a mistake.
  if (argc > 1) {
    std::cerr << "kestomon: unknown argument '" << argv[1] << "'\n" << kesto::cli::UsageHint() << "\n";
    return kesto::cli::kExitUsage;
  }
  QApplication::setApplicationName("Kestomon");
  QApplication::setQuitOnLastWindowClosed(false);
  kesto::QuitApplicationOnSignals();

  kesto::QtMessageBoxes messageBoxes;
  kesto::MainFormEnvironment environment;
  environment.programFolder = kesto::ProgramFolder();
  environment.settingsPath = kesto::SettingsPathFor(kesto::ProgramPath());
  environment.messageBoxes = &messageBoxes;
  if (instance.Held()) environment.commandSocketPath = instance.CommandSocketPath();
  // Every other service is the platform's own, chosen by the window.

  auto form = std::make_unique<kesto::TMainForm>(std::move(environment));
  messageBoxes.SetGadget(form.get());
  form->ShowAtStart();
  kesto::UnusedPageRelease pageRelease([] { kesto::ReleaseUnusedPages(); }, StartSettles(), kWindowSettles);
  pageRelease.Start();
  const int result = kesto::QuitSignalled() ? 0 : QApplication::exec();
  form.reset();  // saves the window's settings
  // Only now may the next gadget start: it would read the settings before
  // this one had written them, and its own save would race this one's.
  instance.Release();
  return result;
}
