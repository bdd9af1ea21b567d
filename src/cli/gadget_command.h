#pragma once
// Hands a command to the gadget that runs already ("kestomon --toggle" from a
// key binding, or a plain second start, which shows the gadget), over the
// command socket beside the single-instance lock.
#include <chrono>
#include <optional>
#include <ostream>
#include <string>

#include "system/single_instance.h"

namespace kesto::cli {

struct GadgetCommandTiming {
  std::chrono::milliseconds answer{3000};  // for the gadget to answer a command it took
  // A gadget that has just taken the lock listens a moment later: while the
  // lock is held and nobody answers, asking again for this long.
  std::chrono::milliseconds startUp{2000};
  std::chrono::milliseconds pause{50};  // between those tries
};

enum class GadgetReach { Done, NoGadget, Failed };

struct GadgetCommandResult {
  GadgetReach reach = GadgetReach::Failed;
  std::string message;  // what went wrong, in plain words; empty when done
};

// Sends `command` to the gadget that holds `lock` (which this process does not hold).
GadgetCommandResult SendToGadget(const SingleInstance& lock, const std::string& command,
                                 const GadgetCommandTiming& timing = {});

// The job "kestomon --COMMAND": 0 when the gadget took it; 1, with the reason
// on `err`, when no gadget runs or it did not take it.
int RunGadgetCommand(const SingleInstance& lock, const std::string& command, std::ostream& err,
                     const GadgetCommandTiming& timing = {});

// A plain start while `lock` is held elsewhere: the running gadget is shown
// and the exit code returned. When that gadget has ended meanwhile, the lock
// is taken and nothing is returned: this process is the gadget now.
std::optional<int> ShowRunningGadget(SingleInstance& lock, std::ostream& err, const GadgetCommandTiming& timing = {});

}  // namespace kesto::cli
