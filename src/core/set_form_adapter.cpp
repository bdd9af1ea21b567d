#include "core/set_form_adapter.h"

#include "core/main_form.h"

namespace kesto {

std::int32_t SetFormAdapter::NetworkDevice() const { return form_.network_.NetworkDevice; }
std::int32_t SetFormAdapter::DefragValue() const { return form_.State.DefragValue; }
TColor SetFormAdapter::NumColor() const { return form_.State.NumColor; }
std::int64_t SetFormAdapter::TotalMemoryMB() const { return form_.State.TotalMemoryMB; }
std::vector<std::string> SetFormAdapter::DeviceList() const { return form_.network_.DeviceList(); }
std::string SetFormAdapter::SettingsPath() const { return form_.env_.settingsPath; }
std::string SetFormAdapter::EncryptText(const std::string& plain) const { return form_.encrypt_.EncryptText(plain); }
std::string SetFormAdapter::DecryptText(const std::string& scrambled) const {
  return form_.encrypt_.DecryptText(scrambled);
}
MessageBoxes& SetFormAdapter::Messages() { return *form_.env_.messageBoxes; }

void SetFormAdapter::SetNetworkDevice(std::int32_t position) { form_.network_.NetworkDevice = position; }
void SetFormAdapter::SetRefreshInterval(std::int32_t milliseconds) { form_.probe_->SetRefreshInterval(milliseconds); }
void SetFormAdapter::SetSNTPServer(const std::string& host) { form_.State.SNTPServer = host; }
void SetFormAdapter::SetNumColor(TColor color) { form_.State.NumColor = color; }
void SetFormAdapter::SetDefragValue(std::int32_t megabytes, const std::string& setValueCaption) {
  form_.State.DefragValue = megabytes;
  form_.menu_.NSetValue->setText(QString::fromStdString(setValueCaption));
}
bool SetFormAdapter::RemoveHotKey(int id) { return form_.UnregisterHotKey(id); }
bool SetFormAdapter::AddHotKey(int id, ShortCut combination) { return form_.RegisterHotKey(id, combination); }
void SetFormAdapter::SetAutoOptions(const AutoOptions& options) {
  form_.State.AutoSetTime = options.AutoSetTime;
  form_.State.AutoMem = options.AutoMem;
  form_.State.AutoCPU = options.AutoCPU;
  form_.State.ChkAutoMem = options.ChkAutoMem;
  form_.State.ChkAutoCPU = options.ChkAutoCPU;
}
bool SetFormAdapter::HasPeriodicDefragTimer() const { return form_.periodicDefragTimer_ != nullptr; }
void SetFormAdapter::CreatePeriodicDefragTimer(std::int32_t intervalMs) { form_.CreatePeriodicDefragTimer(intervalMs); }
void SetFormAdapter::SetMailAccount(const std::string& host, const std::string& user, const std::string& pass,
                                    const std::string& port) {
  form_.State.MailHost = host;
  form_.State.MailUser = user;
  form_.State.MailPass = pass;
  form_.State.MailPort = port;
  form_.mailChk_->SetHost(host);
  form_.mailChk_->SetUser(user);
  form_.mailChk_->SetPass(pass);
  form_.mailChk_->SetPort(port);
}
bool SetFormAdapter::MailReady() const { return form_.MailReady(); }
void SetFormAdapter::SetMailCheckTime(std::int32_t seconds) { form_.SetMailCheckTime(seconds); }
void SetFormAdapter::SetMailInterval(std::int32_t seconds) { form_.State.MailInterval = seconds; }
void SetFormAdapter::CheckMail() { form_.CheckMail(); }

}  // namespace kesto
