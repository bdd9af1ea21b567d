#pragma once
// What the main window needs from the world: the machine's figures, the
// desktop's services, the clocks, the dialogs and the programs it starts.
// The program hands in the platform's own (or leaves a service unset, and
// the window makes the platform's own); tests hand in fakes that record
// what the window asked of them.
#include <QDialog>

#include <functional>
#include <memory>
#include <string>

#include "desktop/hot_key_grabber.h"
#include "desktop/tray_backend.h"
#include "desktop/window_stacking.h"
#include "dialogs/message_box.h"
#include "net/wall_clock.h"
#include "probes/js_max_mem.h"
#include "probes/machine_source.h"
#include "probes/network_monitor.h"
#include "probes/sensor_source.h"
#include "settings/password_store.h"
#include "system/process_starter.h"
#include "system/system_clock.h"

namespace kesto {

struct MainFormEnvironment {
  std::string programFolder;  // with a trailing '/'
  std::string settingsPath;
  std::unique_ptr<MachineSource> machine;
  std::unique_ptr<InterfaceSource> interfaces;
  // The platform's sensors (temperatures, battery, disks, load...).
  std::unique_ptr<SensorSource> sensors;
  // The optimiser's own view of memory and its block allocator.
  std::unique_ptr<MachineSource> optimiserMachine;
  std::unique_ptr<BlockAllocator> blockAllocator;
  MessageBoxes* messageBoxes = nullptr;  // not owned
  std::function<void()> terminate;       // ends the message loop
  // The clock the time command reads and the one it sets.
  std::shared_ptr<WallClock> wallClock;
  std::unique_ptr<SystemClock> systemClock;
  // Runs a modal dialog (exec() when unset; tests drive it instead).
  std::function<void(QDialog& dialog)> runDialog;
  // Starts a skin button's command line.
  std::unique_ptr<ProcessStarter> processStarter;
  // The desktop: the window's stacking, the global hot keys, the tray.
  std::shared_ptr<WindowStacking> windowStacking;
  std::unique_ptr<HotKeyGrabber> hotKeyGrabber;
  TrayBackendFactory trayBackend;
  // The keyring that keeps the mail password (the desktop's, through
  // QtKeychain, when unset).
  std::unique_ptr<PasswordStore> passwordStore;
  // Where commands from other processes of the user arrive ("kestomon
  // --toggle"); empty for none. Only the holder of the single-instance lock
  // may listen there: a socket file found at the path is replaced.
  std::string commandSocketPath;
};

}  // namespace kesto
