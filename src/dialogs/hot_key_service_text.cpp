/*
 * Turns the way the hot keys are owned into the two translated texts the hot-key page shows: a
 * short line under the boxes and the details for its tooltip. Each known service gets its own
 * pair. None, and any value the switch does not name, fall through to the last pair, which tells
 * the user to bind the command-line switches in the desktop's settings.
 */
#include "dialogs/hot_key_service_text.h"

#include <QCoreApplication>

namespace kesto {

// The strings are looked up under the context "kesto::HotKeyServiceText", so the translation files
// must use that same context.
HotKeyServiceText DescribeHotKeyService(SetFormHost::HotKeyService service) {
  switch (service) {
    case SetFormHost::HotKeyService::X11Grabs:
      return {
          QCoreApplication::translate("kesto::HotKeyServiceText", "Works through X11 key grabs."),
          QCoreApplication::translate("kesto::HotKeyServiceText",
                                      "The keys above are grabbed on the X server as they are."),
      };
    case SetFormHost::HotKeyService::DesktopPortal:
      return {
          QCoreApplication::translate("kesto::HotKeyServiceText",
                                      "Works through the desktop's shortcuts. The desktop may give other keys; "
                                      "change them in its settings."),
          QCoreApplication::translate("kesto::HotKeyServiceText",
                                      "The keys above are a wish: the desktop decides.\nKDE: System Settings → "
                                      "Shortcuts → Kestomon"),
      };
    // None breaks out instead of returning so that it shares the closing pair with any value the
    // switch does not list.
    case SetFormHost::HotKeyService::None: break;
  }
  // The details hold one line per hot-key box, in the order of the boxes, each naming the switch
  // that runs the same command.
  return {
      QCoreApplication::translate("kesto::HotKeyServiceText",
                                  "Not available on this desktop. Bind kestomon --toggle and the others in the "
                                  "desktop's keyboard settings."),
      // The four commands, one for each box above.
      QCoreApplication::translate("kesto::HotKeyServiceText",
                                  "Show/Hide: kestomon --toggle\nOptimise memory: kestomon --optimise\n"
                                  "TCP/IP connections: kestomon --tcp-list\nSet the clock: kestomon --set-time"),
  };
}

}  // namespace kesto
