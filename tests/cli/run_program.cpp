/*
 * Starts the kestomon binary, or a copy of it, as a child QProcess with a given environment and
 * working folder. It waits for the process to end and collects the exit code, a crash flag and
 * both output streams. EnvironmentIn builds an environment for one language, and RunProgram pins
 * English when the environment given sets none.
 */
#include "cli/run_program.h"

#include <QProcess>

namespace kesto::test {

// KESTO_BIN_DIR is fixed when the tests are built, so this path is the binary of the same build.
std::string ProgramBinary() { return KESTO_BIN_DIR "/kestomon"; }

QProcessEnvironment EnvironmentIn(const char* language) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("KESTOMON_LANG", language);
  return environment;
}

ProgramRun RunProgram(const QStringList& arguments, const std::string& program, const QProcessEnvironment& environment,
                      const std::string& folder) {
  QProcess process;
  // The texts compared are the English ones unless a test asks for another
  // language: the machine's locale does not decide.
  QProcessEnvironment pinned = environment;
  // Only an absent variable is replaced; an empty KESTOMON_LANG counts as set and is kept.
  if (!pinned.contains("KESTOMON_LANG")) pinned.insert("KESTOMON_LANG", "en");
  process.setProcessEnvironment(pinned);
  if (!folder.empty()) process.setWorkingDirectory(QString::fromStdString(folder));
  process.start(QString::fromStdString(program), arguments);
  ProgramRun run;
  // The program gets 10 s to start and 60 s to end. On timeout it is killed and waited for, so it
  // does not outlive the test. exitCode keeps its -1, and err holds the reason.
  if (!process.waitForStarted(10000) || !process.waitForFinished(60000)) {
    process.kill();
    process.waitForFinished();
    run.err = "did not start or end in time";
    return run;
  }
  run.crashed = process.exitStatus() != QProcess::NormalExit;
  run.exitCode = process.exitCode();
  run.out = process.readAllStandardOutput().toStdString();
  run.err = process.readAllStandardError().toStdString();
  return run;
}

}  // namespace kesto::test
