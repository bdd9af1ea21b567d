#pragma once
// The other end of the gadget's command socket: one command sent, one
// answer awaited, for a process that runs beside the gadget (a key binding's
// "kestomon --toggle"). Blocking, with a time-limit; no event loop needed.
#include <chrono>
#include <string>

namespace kesto {

enum class CommandOutcome {
  Answered,      // `reply` holds the gadget's answer line
  NotListening,  // nobody listens at the path (no socket file, or one left behind)
  Failed,        // `error` says what went wrong
};

struct CommandResult {
  CommandOutcome outcome = CommandOutcome::Failed;
  std::string reply;  // without its line end
  std::string error;
};

// Sends `command` as one line to the socket at `path` and waits up to
// `timeout` for the answer line.
CommandResult SendCommand(const std::string& path, const std::string& command, std::chrono::milliseconds timeout);

}  // namespace kesto
