// Program entry: one gadget per user, the main window, the message loop.
#include <QApplication>
#include <QProcess>

#include "core/main_form.h"
#include "core/program_paths.h"
#include "core/quit_signals.h"
#include "core/settings_file.h"
#include "core/single_instance.h"

int main(int argc, char* argv[]) {
  kesto::CatchQuitSignals();
  kesto::SingleInstance instance;
  if (!instance.Acquire()) return 0;  // another gadget runs: end without a word

  QApplication app(argc, argv);
  QApplication::setApplicationName("Kestomon");
  QApplication::setQuitOnLastWindowClosed(false);
  kesto::QuitApplicationOnSignals();

  kesto::QtMessageBoxes messageBoxes;
  kesto::MainFormEnvironment environment;
  environment.programFolder = kesto::ProgramFolder();
  environment.settingsPath = kesto::SettingsPathFor(kesto::ProgramPath());
  environment.machine = kesto::CreatePlatformMachineSource();
  environment.interfaces = kesto::CreatePlatformInterfaceSource();
  environment.messageBoxes = &messageBoxes;
  environment.startProcess = [](const std::string& commandLine) {
    // Split like a shell would, but start the program itself: no shell runs.
    QStringList words = QProcess::splitCommand(QString::fromStdString(commandLine));
    if (words.isEmpty()) return false;
    const QString program = words.takeFirst();
    return QProcess::startDetached(program, words);
  };

  auto form = std::make_unique<kesto::TMainForm>(std::move(environment));
  form->ShowAtStart();
  const int result = kesto::QuitSignalled() ? 0 : QApplication::exec();
  instance.Release();
  form.reset();  // saves the window's settings
  return result;
}
