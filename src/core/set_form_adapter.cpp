/*
 * Forwards each SetFormHost call to the Parts the window handed over, and keeps no state of its
 * own. Getters read AppState, the network monitor or the settings path. Setters write AppState
 * and, where a live object also uses the value (the probe's refresh, the mail checker, the defrag
 * menu entry), push it there as well. Steps that belong to the window, such as hot key
 * registration, the periodic defrag timer and mail polling, run through the window's callbacks.
 */
#include "core/set_form_adapter.h"

namespace kesto {

std::int32_t SetFormAdapter::NetworkDevice() const { return p_.network.NetworkDevice; }
std::string SetFormAdapter::NetworkDeviceName() const { return p_.network.NetworkDeviceName; }
std::int32_t SetFormAdapter::DefragValue() const { return p_.state.DefragValue; }
TColor SetFormAdapter::NumColor() const { return p_.state.NumColor; }
std::int64_t SetFormAdapter::TotalMemoryMB() const { return p_.state.TotalMemoryMB; }
std::vector<std::string> SetFormAdapter::DeviceList() const { return p_.network.DeviceList(); }
std::string SetFormAdapter::SettingsPath() const { return p_.settingsPath; }
MailPassword& SetFormAdapter::StoredMailPassword() { return p_.mailPassword; }
MessageBoxes& SetFormAdapter::Messages() { return *p_.messages; }

// No entry selected while an interface is watched by name means that one is
// not plugged in now: it stays watched for.
void SetFormAdapter::SetNetworkDevice(std::int32_t position) {
  // Position -1 with a watched name of "eth0" returns here and keeps that name; with no name,
  // WatchPosition(-1) runs and watches no entry.
  if (position < 0 && !p_.network.NetworkDeviceName.empty()) return;
  p_.network.WatchPosition(position);
}
void SetFormAdapter::SetRefreshInterval(std::int32_t milliseconds) { p_.probe.SetRefreshInterval(milliseconds); }
void SetFormAdapter::SetSNTPServer(const std::string& host) { p_.state.SNTPServer = host; }
void SetFormAdapter::SetNumColor(TColor color) { p_.state.NumColor = color; }
// The value and the menu caption change together, so the "Setting" entry of the Optimise Memory
// submenu names the amount it will use.
void SetFormAdapter::SetDefragValue(std::int32_t megabytes, const std::string& setValueCaption) {
  p_.state.DefragValue = megabytes;
  p_.setValueEntry.setText(QString::fromStdString(setValueCaption));
}
// HotKeyMechanism::None and any value outside the listed cases leave the switch and end at the
// final return, so the dialog sees HotKeyService::None.
SetFormHost::HotKeyService SetFormAdapter::HotKeyServiceInUse() const {
  switch (p_.hotKeyMechanism) {
    case HotKeyMechanism::X11Grabs: return HotKeyService::X11Grabs;
    case HotKeyMechanism::DesktopPortal: return HotKeyService::DesktopPortal;
    case HotKeyMechanism::None: break;
  }
  return HotKeyService::None;
}

// hotKeyTaken may be left unset in Parts; the emptiness check makes that mean "not taken" instead
// of calling an empty std::function.
bool SetFormAdapter::HotKeyTaken(int id) const { return p_.hotKeyTaken && p_.hotKeyTaken(id); }

bool SetFormAdapter::RemoveHotKey(int id) { return p_.unregisterHotKey(id); }
bool SetFormAdapter::AddHotKey(int id, ShortCut combination) { return p_.registerHotKey(id, combination); }
void SetFormAdapter::SetAutoOptions(const AutoOptions& options) {
  p_.state.AutoSetTime = options.AutoSetTime;
  p_.state.AutoMem = options.AutoMem;
  p_.state.AutoCPU = options.AutoCPU;
  p_.state.ChkAutoMem = options.ChkAutoMem;
  p_.state.ChkAutoCPU = options.ChkAutoCPU;
}
bool SetFormAdapter::HasPeriodicDefragTimer() const { return p_.hasPeriodicDefragTimer(); }
void SetFormAdapter::CreatePeriodicDefragTimer(std::int32_t intervalMs) { p_.createPeriodicDefragTimer(intervalMs); }
// Each value goes both to AppState and to the mail checker, so the next check uses the new account
// without waiting for a reload.
void SetFormAdapter::SetMailAccount(const std::string& host, const std::string& user, const std::string& pass,
                                    const std::string& port) {
  p_.state.MailHost = host;
  p_.state.MailUser = user;
  p_.state.MailPass = pass;
  p_.state.MailPort = port;
  p_.mailChk.SetHost(host);
  p_.mailChk.SetUser(user);
  p_.mailChk.SetPass(pass);
  p_.mailChk.SetPort(port);
}
void SetFormAdapter::SetMailSecurity(const std::string& tlsSetting) {
  // Only the checker receives the security setting here, after Pop3SecurityFromText converts the
  // text; AppState is not written.
  p_.mailChk.SetSecurity(Pop3SecurityFromText(tlsSetting));
}
bool SetFormAdapter::MailReady() const { return p_.mailReady(); }
void SetFormAdapter::SetMailCheckTime(std::int32_t seconds) { p_.setMailCheckTime(seconds); }
// Only the stored interval changes; the checker's polling period changes through SetMailCheckTime.
void SetFormAdapter::SetMailInterval(std::int32_t seconds) { p_.state.MailInterval = seconds; }
void SetFormAdapter::CheckMail() { p_.checkMail(); }

}  // namespace kesto
