#pragma once
// Starting another program for a skin button's command line. The seam lets
// tests see what would be started without starting anything.
#include <memory>
#include <string>

namespace kesto {

class ProcessStarter {
 public:
  virtual ~ProcessStarter() = default;
  // Starts the command line as a program of its own that outlives the
  // gadget; false when there is nothing to start or it cannot be started.
  virtual bool Start(const std::string& commandLine) = 0;
};

// Splits the command line as a shell would (quotes, backslashes) but starts
// the program itself, without a shell: a skin's text is never run as shell
// code.
std::unique_ptr<ProcessStarter> MakeProcessStarter();

}  // namespace kesto
