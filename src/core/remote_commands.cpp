#include "core/remote_commands.h"

#include <QMetaObject>

#include <algorithm>
#include <iterator>

#include "core/main_form.h"

namespace kesto {
namespace {

struct RemoteCommand {
  const char* name;
  void (*run)(TMainForm& form);
};

// The same paths as the tray, the menu and the hot keys: a disabled menu
// entry (the time query while one runs) blocks its command as it blocks a
// click.
constexpr RemoteCommand kCommands[] = {
    {"toggle", [](TMainForm& form) { form.NShowClick(); }},  // a click on the tray icon
    {"show", [](TMainForm& form) { form.ShowInFront(); }},   // also what a second start sends
    {"hide",
     [](TMainForm& form) {
       if (form.isVisible()) form.NShowClick();
     }},
    {"optimise", [](TMainForm& form) { form.HookHotKeyHotKey(2); }},  // straight to the optimiser
    {"tcp-list", [](TMainForm& form) { Click(form.Menu().NTCP); }},
    {"set-time", [](TMainForm& form) { Click(form.Menu().NTime); }},
    {"settings", [](TMainForm& form) { Click(form.Menu().NSet); }},
    {"quit", [](TMainForm& form) { Click(form.Menu().NExit); }},  // ends as the menu does: the settings are saved
};

}  // namespace

bool QueueRemoteCommand(TMainForm& form, const std::string& command) {
  const auto found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                  [&](const RemoteCommand& known) { return command == known.name; });
  if (found == std::end(kCommands)) return false;
  QMetaObject::invokeMethod(
      &form, [&form, run = found->run] { run(form); }, Qt::QueuedConnection);
  return true;
}

}  // namespace kesto
