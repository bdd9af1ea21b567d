#pragma once
// The console jobs of the command line, each in its own application object
// (none for help, version and the gadget commands, a core one for the network
// checks, a headless widget one for the skin jobs).
#include <ostream>

#include "cli/command_line.h"

namespace kesto::cli {

// Runs the job `line` asks for and returns the process exit code. `argc` and
// `argv` are handed to the application object. Not for Mode::Gadget.
int RunJob(const CommandLine& line, int& argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace kesto::cli
