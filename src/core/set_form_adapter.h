#pragma once
// The settings dialog's view of the running program: the main window's
// values it shows and the steps its OK applies.
#include "dialogs/set_form_host.h"

namespace kesto {

class TMainForm;

class SetFormAdapter final : public SetFormHost {
 public:
  explicit SetFormAdapter(TMainForm& form) : form_(form) {}

  std::int32_t NetworkDevice() const override;
  std::int32_t DefragValue() const override;
  TColor NumColor() const override;
  std::int64_t TotalMemoryMB() const override;
  std::vector<std::string> DeviceList() const override;
  std::string SettingsPath() const override;
  std::string EncryptText(const std::string& plain) const override;
  std::string DecryptText(const std::string& scrambled) const override;
  MessageBoxes& Messages() override;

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
  bool MailReady() const override;
  void SetMailCheckTime(std::int32_t seconds) override;
  void SetMailInterval(std::int32_t seconds) override;
  void CheckMail() override;

 private:
  TMainForm& form_;
};

}  // namespace kesto
