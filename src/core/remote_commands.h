#pragma once
// The commands other processes of the user send to the gadget ("kestomon
// --toggle" from a key binding of the desktop, or a second start, which sends
// "show"), each mapped to what the gadget already does for it.
#include <string>

namespace kesto {

class TMainForm;

// True when `command` is one of them. Its work is queued on the event loop,
// so the sender has its answer before a dialog the command opens is closed.
bool QueueRemoteCommand(TMainForm& form, const std::string& command);

}  // namespace kesto
