#pragma once
// What the settings dialog reads from the running program and applies to it.
// The main window implements this; the dialog knows nothing else of it.
// The appliers are listed in the order the dialog's OK calls them.
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/message_box.h"
#include "gfx/color.h"
#include "settings/mail_password.h"
#include "settings/settings_values.h"

namespace kesto {

class SetFormHost {
 public:
  virtual ~SetFormHost() = default;

  // --- the running program, read when the dialog opens ---
  virtual std::int32_t NetworkDevice() const = 0;  // -1: none chosen
  // The watched interface's name, also while it is not in the table (an
  // unplugged one is watched for); empty when none is watched.
  virtual std::string NetworkDeviceName() const = 0;
  virtual std::int32_t DefragValue() const = 0;  // MB
  virtual TColor NumColor() const = 0;
  virtual std::int64_t TotalMemoryMB() const = 0;
  // The device list of the interface table as last fetched (no new fetch).
  virtual std::vector<std::string> DeviceList() const = 0;
  virtual std::string SettingsPath() const = 0;
  // The mail password as the program keeps it (the keyring, or the
  // settings file where none answers); the dialog shows it and saves into it.
  virtual MailPassword& StoredMailPassword() = 0;
  // Where conversion and write errors are shown.
  virtual MessageBoxes& Messages() = 0;
  // How the hot keys are owned here, for the hot-key page to say.
  enum class HotKeyService {
    None,           // no way to own keys system-wide (a Wayland desktop without the shortcut portal)
    X11Grabs,       // X11 key grabs: the keys are exactly those on the page
    DesktopPortal,  // the desktop's shortcut service: it may assign other keys
  };
  virtual HotKeyService HotKeyServiceInUse() const = 0;
  // Whether the key of hot key `id` (1..4) is set but another program holds
  // it, so it does nothing (known with X11 grabs only).
  virtual bool HotKeyTaken(int /*id*/) const { return false; }

  // --- OK, step by step ---
  virtual void SetNetworkDevice(std::int32_t position) = 0;        // 1: -1 for none
  virtual void SetRefreshInterval(std::int32_t milliseconds) = 0;  // 2: the probe's interval
  virtual void SetSNTPServer(const std::string& host) = 0;         // 3
  virtual void SetNumColor(TColor color) = 0;                      // 4
  // 5: the amount, and the caption the "Setting" menu entry shows for it.
  virtual void SetDefragValue(std::int32_t megabytes, const std::string& setValueCaption) = 0;
  // 6: ids 1..4 are all removed first, then all added; true when it worked.
  virtual bool RemoveHotKey(int id) = 0;
  virtual bool AddHotKey(int id, ShortCut combination) = 0;
  // 7
  struct AutoOptions {
    bool AutoSetTime = false;
    std::int32_t AutoMem = 0;  // MB
    std::int32_t AutoCPU = 0;  // percent
    bool ChkAutoMem = false;
    bool ChkAutoCPU = false;
  };
  virtual void SetAutoOptions(const AutoOptions& options) = 0;
  // 8: created (enabled, the main window's handler) only when none exists.
  // An interval of 0 makes a timer that never fires.
  virtual bool HasPeriodicDefragTimer() const = 0;
  virtual void CreatePeriodicDefragTimer(std::int32_t intervalMs) = 0;
  // 9: the mailbox counter's account.
  virtual void SetMailAccount(const std::string& host, const std::string& user, const std::string& pass,
                              const std::string& port) = 0;
  // How the check protects the login, as the settings file writes it
  // (MailTLS: "0", "1", "2", or "" to use STLS when the server offers it).
  virtual void SetMailSecurity(const std::string& tlsSetting) = 0;
  // 10: with a complete account and a mail display, polling restarts with the
  // new period and a check runs now; otherwise only the period is kept.
  virtual bool MailReady() const = 0;
  virtual void SetMailCheckTime(std::int32_t seconds) = 0;  // the counter's period
  virtual void SetMailInterval(std::int32_t seconds) = 0;
  virtual void CheckMail() = 0;
};

}  // namespace kesto
