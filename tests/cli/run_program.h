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
ProgramRun RunProgram(const QStringList& arguments, const std::string& program = ProgramBinary(),
                      const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

}  // namespace kesto::test
