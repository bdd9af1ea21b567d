#pragma once
// A settings-dialog host with no program behind it: it reads as a machine
// with nothing chosen and nothing known, applies nothing, and keeps the
// message boxes the dialog shows instead of showing them. For opening the
// dialog apart from the gadget (tests, benchmarks, screenshots): each use
// overrides only what it shows or looks at.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/set_form_host.h"

namespace kesto {

class NullSetFormHost : public SetFormHost {
 public:
  explicit NullSetFormHost(std::string settingsPath = {})
      : settingsPath_(std::move(settingsPath)), mailPassword_(*noKeyring_, settingsPath_) {}

  std::int32_t NetworkDevice() const override { return -1; }
  std::string NetworkDeviceName() const override { return {}; }
  std::int32_t DefragValue() const override { return 0; }
  TColor NumColor() const override { return 0; }
  std::int64_t TotalMemoryMB() const override { return 0; }
  std::vector<std::string> DeviceList() const override { return {}; }
  std::string SettingsPath() const override { return settingsPath_; }
  // No keyring: the password is in the settings file, as MailPass, read
  // when the dialog first asks.
  MailPassword& StoredMailPassword() override {
    if (!loaded_) mailPassword_.Load(SettingsFile(settingsPath_), false);
    loaded_ = true;
    return mailPassword_;
  }
  MessageBoxes& Messages() override { return messages; }
  HotKeyService HotKeyServiceInUse() const override { return HotKeyService::X11Grabs; }

  void SetNetworkDevice(std::int32_t) override {}
  void SetRefreshInterval(std::int32_t) override {}
  void SetSNTPServer(const std::string&) override {}
  void SetNumColor(TColor) override {}
  void SetDefragValue(std::int32_t, const std::string&) override {}
  // The hot keys "work", so the dialog reports no failure.
  bool RemoveHotKey(int) override { return true; }
  bool AddHotKey(int, ShortCut) override { return true; }
  void SetAutoOptions(const AutoOptions&) override {}
  bool HasPeriodicDefragTimer() const override { return false; }
  void CreatePeriodicDefragTimer(std::int32_t) override {}
  void SetMailAccount(const std::string&, const std::string&, const std::string&, const std::string&) override {}
  void SetMailSecurity(const std::string&) override {}
  bool MailReady() const override { return false; }
  void SetMailCheckTime(std::int32_t) override {}
  void SetMailInterval(std::int32_t) override {}
  void CheckMail() override {}

  // Every box the dialog showed, each answered Ok unless scripted otherwise.
  ScriptedMessageBoxes messages;

 private:
  std::string settingsPath_;
  std::unique_ptr<PasswordStore> noKeyring_ = MakeNoPasswordStore();
  MailPassword mailPassword_;
  bool loaded_ = false;
};

}  // namespace kesto
