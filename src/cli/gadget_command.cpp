/*
 * Reaches the gadget that holds the single-instance lock through the command socket that the lock
 * names. SendToGadget keeps retrying while the lock is held but nobody listens, which covers a
 * gadget still starting up. RunGadgetCommand and ShowRunningGadget turn its result into an exit
 * code and a message on err, and ShowRunningGadget may take the lock itself.
 */
#include "cli/gadget_command.h"

#include <thread>

#include "cli/command_line.h"
#include "system/command_client.h"
#include "system/command_socket.h"

namespace kesto::cli {

GadgetCommandResult SendToGadget(const SingleInstance& lock, const std::string& command,
                                 const GadgetCommandTiming& timing) {
  const std::string path = lock.CommandSocketPath();
  // The deadline is fixed before the first try, so retrying stops once startUp has passed, however
  // long each SendCommand waits up to timing.answer.
  const auto startedBy = std::chrono::steady_clock::now() + timing.startUp;
  for (;;) {
    const CommandResult sent = SendCommand(path, command, timing.answer);
    switch (sent.outcome) {
      case CommandOutcome::Answered:
        if (sent.reply == kCommandReplyOk) return {GadgetReach::Done, ""};
        return {GadgetReach::Failed, "the gadget did not take --" + command + ": " + sent.reply};
      case CommandOutcome::Failed: return {GadgetReach::Failed, "the gadget could not be reached: " + sent.error};
      case CommandOutcome::NotListening: break;
    }
    // Only NotListening gets here: a free lock means no gadget, and a held lock means one still
    // coming up, which is asked again after pause.
    if (!lock.HeldElsewhere()) return {GadgetReach::NoGadget, "no gadget is running"};
    if (std::chrono::steady_clock::now() >= startedBy)
      return {GadgetReach::Failed, "a gadget is running but does not listen for commands at " + path};
    std::this_thread::sleep_for(timing.pause);
  }
}

int RunGadgetCommand(const SingleInstance& lock, const std::string& command, std::ostream& err,
                     const GadgetCommandTiming& timing) {
  const GadgetCommandResult result = SendToGadget(lock, command, timing);
  if (result.reach == GadgetReach::Done) return kExitOk;
  err << "kestomon: " << result.message << "\n";
  return kExitFailed;
}

std::optional<int> ShowRunningGadget(SingleInstance& lock, std::ostream& err, const GadgetCommandTiming& timing) {
  // Twice at most: a gadget that ends just as this one starts leaves the lock
  // free, and a second start that finds none after all takes its place.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const GadgetCommandResult result = SendToGadget(lock, "show", timing);
    if (result.reach == GadgetReach::Done) return kExitOk;
    if (result.reach == GadgetReach::Failed) {
      err << "kestomon: another gadget runs, but " << result.message << "\n";
      return kExitFailed;
    }
    // Taking the free lock makes this process the gadget; if another start took it first, the next
    // round shows that one instead.
    if (lock.Acquire()) return std::nullopt;
  }
  err << "kestomon: another gadget is starting or ending; try again\n";
  return kExitFailed;
}

}  // namespace kesto::cli
