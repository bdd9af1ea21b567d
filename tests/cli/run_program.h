#pragma once
// Runs the built program (or a copy of it) with arguments and collects what
// it printed and how it ended.
#include <QProcessEnvironment>
#include <QStringList>

#include <string>

namespace kesto::test {

struct ProgramRun {
  int exitCode = -1;
  bool crashed = false;
  std::string out;
  std::string err;
};

std::string ProgramBinary();  // the kestomon of this build
// The test's environment with KESTOMON_LANG=`language` ("en", "ja").
QProcessEnvironment EnvironmentIn(const char* language);
// `folder`: the current folder the program starts in; empty for the test's own.
// The program speaks English unless `environment` sets KESTOMON_LANG.
ProgramRun RunProgram(const QStringList& arguments, const std::string& program = ProgramBinary(),
                      const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                      const std::string& folder = {});

}  // namespace kesto::test
