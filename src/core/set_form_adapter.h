/*
 * SetFormAdapter implements SetFormHost over one Parts bundle. Parts holds references to the
 * window's live objects, callbacks for the steps the window performs itself, and the hot key
 * mechanism in use. The dialog calls only the overrides. Reads come from the referenced objects,
 * and writes go to them or through the callbacks.
 */
#pragma once
// The settings dialog's view of the running program: the main window's
// values it shows and the steps its OK applies. The window hands it the
// parts it may touch and the steps it may run, nothing more.
#include <QAction>

#include <functional>

#include "core/app_state.h"
#include "desktop/hot_key_grabber.h"
#include "dialogs/set_form_host.h"
#include "net/mail_chk.h"
#include "probes/network_monitor.h"
#include "probes/system_probe.h"

namespace kesto {

class SetFormAdapter final : public SetFormHost {
 public:
  // The members are references to objects the caller owns, so those objects must outlive the
  // adapter. That includes settingsPath, which is bound as a const reference.
  struct Parts {
    AppState& state;
    TNetworkMonitor& network;
    TSystemProbe& probe;
    QAction& setValueEntry;  // the menu entry that names the set optimisation
    TMailChk& mailChk;
    MailPassword& mailPassword;
    const std::string& settingsPath;
    // Messages() dereferences this pointer without a check, so it must be set before the dialog
    // asks for its message boxes.
    MessageBoxes* messages;
    std::function<bool(int id, ShortCut combination)> registerHotKey;
    std::function<bool(int id)> unregisterHotKey;
    std::function<bool()> hasPeriodicDefragTimer;
    std::function<void(std::int32_t intervalMs)> createPeriodicDefragTimer;
    std::function<bool()> mailReady;
    std::function<void(std::int32_t seconds)> setMailCheckTime;
    std::function<void()> checkMail;
    // Left at None, the dialog is told HotKeyService::None.
    HotKeyMechanism hotKeyMechanism = HotKeyMechanism::None;
    // May stay empty; HotKeyTaken then answers false for every id.
    std::function<bool(int id)> hotKeyTaken;
  };

  // Moving the Parts moves the callbacks, while the references stay bound to the same objects.
  explicit SetFormAdapter(Parts parts) : p_(std::move(parts)) {}

  std::int32_t NetworkDevice() const override;
  std::string NetworkDeviceName() const override;
  std::int32_t DefragValue() const override;
  TColor NumColor() const override;
  std::int64_t TotalMemoryMB() const override;
  std::vector<std::string> DeviceList() const override;
  std::string SettingsPath() const override;
  MailPassword& StoredMailPassword() override;
  MessageBoxes& Messages() override;
  HotKeyService HotKeyServiceInUse() const override;
  bool HotKeyTaken(int id) const override;

  void SetNetworkDevice(std::int32_t position) override;
  void SetRefreshInterval(std::int32_t milliseconds) override;
  void SetSNTPServer(const std::string& host) override;
  void SetNumColor(TColor color) override;
  void SetDefragValue(std::int32_t megabytes, const std::string& setValueCaption) override;
  bool RemoveHotKey(int id) override;
  bool AddHotKey(int id, ShortCut combination) override;
  void SetAutoOptions(const AutoOptions& options) override;
  bool HasPeriodicDefragTimer() const override;
  void CreatePeriodicDefragTimer(std::int32_t intervalMs) override;
  void SetMailAccount(const std::string& host, const std::string& user, const std::string& pass,
                      const std::string& port) override;
  void SetMailSecurity(const std::string& tlsSetting) override;
  bool MailReady() const override;
  void SetMailCheckTime(std::int32_t seconds) override;
  void SetMailInterval(std::int32_t seconds) override;
  void CheckMail() override;

 private:
  Parts p_;
};

}  // namespace kesto
