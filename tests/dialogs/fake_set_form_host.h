#pragma once
// A settings-dialog host that records every applier call in order and
// answers the running values the test gives it; the message boxes are the
// null host's, kept for the test to read.
#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/null_set_form_host.h"
#include "support/fake_password_store.h"

namespace kesto::test {

class FakeSetFormHost : public NullSetFormHost {
 public:
  explicit FakeSetFormHost(std::string settingsPath) : path(std::move(settingsPath)) {}

  std::int32_t networkDevice = 1;
  std::string networkDeviceName;  // as the program follows it; empty for none
  std::int32_t defragValue = 64;
  TColor numColor = RGBColor(0, 0, 255);
  std::int64_t totalMemoryMB = 512;
  std::vector<std::string> devices{"lo", "eth0", "wlan0"};
  std::string path;
  bool hasPeriodicTimer = false;
  bool mailReady = false;
  // The keyring behind the mail password: none unless a test switches it on.
  std::shared_ptr<FakeKeyring> keyring = [] {
    auto none = std::make_shared<FakeKeyring>();
    none->service = false;
    return none;
  }();
  std::unique_ptr<FakePasswordStore> store = std::make_unique<FakePasswordStore>(keyring);
  std::unique_ptr<MailPassword> mailPassword;
  std::vector<std::string> calls;
  AutoOptions options;

  std::int32_t NetworkDevice() const override { return networkDevice; }
  std::string NetworkDeviceName() const override { return networkDeviceName; }
  std::int32_t DefragValue() const override { return defragValue; }
  TColor NumColor() const override { return numColor; }
  std::int64_t TotalMemoryMB() const override { return totalMemoryMB; }
  std::vector<std::string> DeviceList() const override { return devices; }
  std::string SettingsPath() const override { return path; }
  // Read from the file as the gadget's start does, when the dialog first asks.
  MailPassword& StoredMailPassword() override {
    if (!mailPassword) {
      mailPassword = std::make_unique<MailPassword>(*store, path);
      mailPassword->Load(SettingsFile(path), adopt);
    }
    return *mailPassword;
  }
  bool adopt = false;  // whether that start hands a password in the file to the keyring
  static std::string EncryptText(const std::string& plain) { return MailPassScrambler().EncryptText(plain); }
  HotKeyService hotKeyService = HotKeyService::X11Grabs;
  HotKeyService HotKeyServiceInUse() const override { return hotKeyService; }

  void SetNetworkDevice(std::int32_t p) override { Call("SetNetworkDevice " + std::to_string(p)); }
  void SetRefreshInterval(std::int32_t ms) override { Call("SetRefreshInterval " + std::to_string(ms)); }
  void SetSNTPServer(const std::string& host) override { Call("SetSNTPServer " + host); }
  void SetNumColor(TColor c) override { Call("SetNumColor " + ColorToSettingText(c)); }
  void SetDefragValue(std::int32_t mb, const std::string& caption) override {
    Call("SetDefragValue " + std::to_string(mb) + " " + caption);
  }
  bool RemoveHotKey(int id) override {
    Call("RemoveHotKey " + std::to_string(id));
    return true;
  }
  bool AddHotKey(int id, ShortCut combination) override {
    Call("AddHotKey " + std::to_string(id) + " " + ShortCutToText(combination));
    // As the platform answers: nothing (0) is never taken, nor what another program holds.
    return combination != 0 && std::find(takenHotKeys.begin(), takenHotKeys.end(), combination) == takenHotKeys.end();
  }
  std::vector<ShortCut> takenHotKeys;  // held by another program
  std::vector<int> takenAtStart;       // ids whose key the program could not have
  bool HotKeyTaken(int id) const override {
    return std::find(takenAtStart.begin(), takenAtStart.end(), id) != takenAtStart.end();
  }
  void SetAutoOptions(const AutoOptions& o) override {
    options = o;
    Call("SetAutoOptions");
  }
  bool HasPeriodicDefragTimer() const override { return hasPeriodicTimer; }
  void CreatePeriodicDefragTimer(std::int32_t ms) override { Call("CreatePeriodicDefragTimer " + std::to_string(ms)); }
  void SetMailAccount(const std::string& host, const std::string& user, const std::string& pass,
                      const std::string& port) override {
    Call("SetMailAccount " + host + " " + user + " " + pass + " " + port);
  }
  void SetMailSecurity(const std::string& tlsSetting) override { Call("SetMailSecurity " + tlsSetting); }
  bool MailReady() const override { return mailReady; }
  void SetMailCheckTime(std::int32_t s) override { Call("SetMailCheckTime " + std::to_string(s)); }
  void SetMailInterval(std::int32_t s) override { Call("SetMailInterval " + std::to_string(s)); }
  void CheckMail() override { Call("CheckMail"); }

  // The calls whose text starts with `prefix`.
  std::vector<std::string> CallsStarting(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& c : calls)
      if (c.rfind(prefix, 0) == 0) found.push_back(c);
    return found;
  }

 private:
  void Call(std::string text) { calls.push_back(std::move(text)); }
};

}  // namespace kesto::test
