#include "dialogs/set_form.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <limits>

#include "dialogs/hot_key_service_text.h"
#include "dialogs/mail_password_text.h"
#include "net/host_port.h"
#include "settings/settings_file.h"
#include "settings/settings_keys.h"
#include "text/ui_language.h"

namespace kesto {
namespace {

constexpr const char* kErrorCaption = "Kestomon";

std::string Std(const QString& text) { return text.toStdString(); }
QString QText(const std::string& text) { return QString::fromStdString(text); }

// Reads the keys the dialog shows. A value that is not a number is reported
// once, and its control shows the key's default instead, so that the other
// keys still come from the file and OK cannot wipe them.
class DialogReader {
 public:
  explicit DialogReader(const SettingsFile& file) : file_(file) {}

  std::string Text(const settings::Key& key) const { return file_.Read(key); }
  bool Flag(const settings::Key& key) const { return FlagOn(file_.Read(key)); }
  ShortCut HotKey(const settings::Key& key) const { return TextToShortCut(file_.Read(key)); }
  std::int32_t Int(const settings::Key& key) {
    try {
      return IntFromText(file_.Read(key));
    } catch (const EConvertError& error) {
      if (firstError_.empty()) firstError_ = error.what();
      return IntFromText(key.defaultText);
    }
  }
  const std::string& FirstError() const { return firstError_; }

 private:
  const SettingsFile& file_;
  std::string firstError_;
};

std::int32_t ClampToInt32(std::int64_t value) {
  return std::int32_t(std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

TSetForm::TSetForm(SetFormHost& host, QWidget* parent) : QDialog(parent), host_(host) {
  BuildControls();
  connect(TreeView, &QTreeWidget::currentItemChanged, this, [this] { TreeViewChange(); });
  connect(TkbInterval, &QSlider::valueChanged, this, [this] { TkbIntervalChange(); });
  // A drag moves in the slider's steps too: 1234 ms is no value anyone chose.
  connect(TkbInterval, &QSlider::actionTriggered, this, [this](int action) {
    if (action != QAbstractSlider::SliderMove) return;
    const int step = TkbInterval->singleStep();
    TkbInterval->setSliderPosition((TkbInterval->sliderPosition() + step / 2) / step * step);
  });
  for (THotKeyEdit* box : {HKWindow, HKDefrag, HKTCP, HKTime})
    box->OnHotKeyChange = [this, box] { ShowHotKeyWarning(box); };
  connect(TrkDefrag, &QSlider::valueChanged, this, [this] { TrkDefragChange(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
  connect(EdtPass, &QLineEdit::textEdited, this, [this] { passwordEdited_ = true; });
  // A keyring that answers while the dialog is open fills the box in.
  connect(&host_.StoredMailPassword(), &MailPassword::Changed, this, [this] { ShowMailPassword(); });
  FormCreate();
}

void TSetForm::FormCreate() {
  TreeView->expandAll();
  TreeView->setCurrentItem(TreeView->topLevelItem(0)->child(0));

  for (const std::string& device : host_.DeviceList()) CBDevice->addItem(QText(device));

  ReadSettings();

  const std::int32_t device = host_.NetworkDevice();
  CBDevice->setCurrentIndex(device >= 0 && device < CBDevice->count() ? device : -1);

  const HotKeyServiceText service = DescribeHotKeyService(host_.HotKeyServiceInUse());
  LHotKeyService->setText(service.line);
  LHotKeyService->setToolTip(service.details);
  THotKeyEdit* const boxes[] = {HKWindow, HKDefrag, HKTCP, HKTime};
  for (int id = 1; id <= 4; ++id) takenAtOpen_[id - 1] = host_.HotKeyTaken(id) ? boxes[id - 1]->HotKey() : 0;
  ShowHotKeyWarning(nullptr);

  TrkDefrag->setMaximum(ClampToInt32(host_.TotalMemoryMB()));
  TrkDefrag->setValue(host_.DefragValue());
  TrkDefragChange();
}

void TSetForm::ReadSettings() {
  const SettingsFile file(host_.SettingsPath());
  DialogReader read(file);

  // A shorter interval from an older file is shown (and saved on OK) as the
  // shortest the program runs with.
  TkbInterval->setValue(RefreshIntervalInForce(read.Int(settings::RefreshInterval)));
  TkbIntervalChange();
  EdtSNTP->setText(QText(read.Text(settings::SNTPServer)));
  HKWindow->SetHotKey(read.HotKey(settings::HKWindow));
  HKDefrag->SetHotKey(read.HotKey(settings::HKDefrag));
  HKTCP->SetHotKey(read.HotKey(settings::HKTCP));
  HKTime->SetHotKey(read.HotKey(settings::HKTime));
  ChkAutoSetTime->setChecked(read.Flag(settings::AutoSetTime));
  ChkAutoMem->setChecked(read.Flag(settings::ChkAutoMem));
  ChkAutoTime->setChecked(read.Flag(settings::ChkAutoTime));
  ChkAutoCPU->setChecked(read.Flag(settings::ChkAutoCPU));
  // The memory threshold's range is the machine's memory; it is set before
  // the stored threshold arrives, which would otherwise be cut to 100.
  EdtAutoMem->SetMax(ClampToInt32(host_.TotalMemoryMB()));
  EdtAutoMem->SetPosition(read.Int(settings::AutoMem));
  EdtAutoTime->SetPosition(read.Int(settings::AutoTime));
  EdtAutoCPU->SetPosition(read.Int(settings::AutoCPU));
  languageRead_ = static_cast<int>(ParseLanguageSetting(read.Text(settings::Language)));
  CBLanguage->setCurrentIndex(languageRead_);
  EdtHost->setText(QText(read.Text(settings::MailHost)));
  EdtUser->setText(QText(read.Text(settings::MailUser)));
  ShowMailPassword();
  EdtPort->setText(QText(read.Text(settings::MailPort)));
  // A file from before the choice keeps its behaviour, "automatic", until
  // the user picks one of the three.
  const std::string tls = read.Text(settings::MailTLS);
  const int tlsIndex = tls == "0" ? 0 : tls == "1" ? 1 : tls == "2" ? 2 : -1;
  if (tlsIndex < 0) {
    if (CBMailTLS->count() < 4) CBMailTLS->addItem(QCoreApplication::translate("kesto::TSetForm", "Automatic"));
    CBMailTLS->setCurrentIndex(3);
  } else {
    CBMailTLS->setCurrentIndex(tlsIndex);
  }
  ShowMailTLSNote();
  EdtCheckTime->SetPosition(read.Int(settings::MailCheckTime));
  NumSCB->SetColor(host_.NumColor());
  ChkAutoStart->setChecked(autostart_.Enabled(QCoreApplication::applicationFilePath().toStdString()));

  if (!read.FirstError().empty())
    host_.Messages().Show(read.FirstError(), kErrorCaption, MsgButtons::Ok, MsgIcon::Error);
}

void TSetForm::ShowMailPassword() {
  const MailPassword& stored = host_.StoredMailPassword();
  if (stored.Known() && !passwordEdited_) EdtPass->setText(QText(stored.Password()));
  const MailPasswordText text = DescribeMailPasswordPlace(stored.Place(), stored.Backend(), stored.Problem());
  LMailPassword->setText(text.line);
  LMailPassword->setToolTip(text.details);
}

void TSetForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
  TreeView->setFocus();
}

void TSetForm::TreeViewChange() {
  const QTreeWidgetItem* item = TreeView->currentItem();
  if (item == nullptr) return;
  QWidget* const pages[] = {TabInterval, TabNetwork, TabTime, TabDefrag, TabDesign, TabHotKey, TabMail};
  for (QWidget* page : pages)
    if (page->objectName() == item->data(0, Qt::UserRole).toString()) PageControl->setCurrentWidget(page);
}

void TSetForm::TkbIntervalChange() { LInterval->setText(QString::number(TkbInterval->value()) + "ms"); }

void TSetForm::TrkDefragChange() { LDefrag->setText(QString::number(TrkDefrag->value()) + "M"); }

void TSetForm::ApplySettings() {
  host_.SetNetworkDevice(CBDevice->currentIndex());
  host_.SetRefreshInterval(TkbInterval->value());
  host_.SetSNTPServer(Std(EdtSNTP->text()));
  host_.SetNumColor(NumSCB->Color());
  const std::int32_t defrag = TrkDefrag->value();
  host_.SetDefragValue(defrag,
                       QCoreApplication::translate("kesto::TrayMenu", "Setting (%1 MB)").arg(defrag).toStdString());

  hotKeysTaken_ = RegisterHotKeys();

  SetFormHost::AutoOptions options;
  options.AutoSetTime = ChkAutoSetTime->isChecked();
  options.AutoMem = EdtAutoMem->Position();
  options.AutoCPU = EdtAutoCPU->Position();
  options.ChkAutoMem = ChkAutoMem->isChecked();
  options.ChkAutoCPU = ChkAutoCPU->isChecked();
  host_.SetAutoOptions(options);

  if (ChkAutoTime->isChecked() && !host_.HasPeriodicDefragTimer())
    host_.CreatePeriodicDefragTimer(EdtAutoTime->Position() * 60000);

  host_.SetMailAccount(Std(EdtHost->text()), Std(EdtUser->text()), Std(EdtPass->text()), Std(EdtPort->text()));
  host_.SetMailSecurity(MailTLSSetting());

  const std::int32_t mailSeconds = EdtCheckTime->Position() * 60;
  if (host_.MailReady()) {
    host_.SetMailCheckTime(mailSeconds);
    host_.SetMailInterval(mailSeconds);
    host_.CheckMail();
  } else {
    host_.SetMailInterval(mailSeconds);
  }
}

// "0", "1", "2" for the three choices, "" for "automatic".
std::string TSetForm::MailTLSSetting() const {
  const int index = CBMailTLS->currentIndex();
  return index >= 0 && index <= 2 ? std::to_string(index) : std::string();
}

void TSetForm::ShowMailTLSNote() {
  const int index = CBMailTLS->currentIndex();
  LMailTLS->setText(index == 0 ? QCoreApplication::translate("kesto::TSetForm", "The connection is not encrypted")
                    : index == 3
                        ? QCoreApplication::translate("kesto::TSetForm", "Not encrypted unless the server offers STLS")
                        : QString());
}

void TSetForm::WriteSettings() {
  SettingsFile file(host_.SettingsPath());
  file.Write(settings::NetworkDevice, IntToText(CBDevice->currentIndex()));
  // An entry's text is its interface's name: the kernel allows no blanks or
  // control characters in one, so the list's trimming leaves it whole. With
  // none selected (the list cannot be emptied by hand, so the watched
  // interface is not plugged in now) the name watched for stays.
  file.Write(settings::NetworkDeviceName,
             CBDevice->currentIndex() >= 0 ? Std(CBDevice->currentText()) : host_.NetworkDeviceName());
  file.Write(settings::RefreshInterval, IntToText(TkbInterval->value()));
  file.Write(settings::SNTPServer, Std(EdtSNTP->text()));
  file.Write(settings::DefragValue, IntToText(TrkDefrag->value()));
  file.Write(settings::NumColor, ColorToSettingText(NumSCB->Color()));
  file.Write(settings::HKWindow, ShortCutToText(HKWindow->HotKey()));
  file.Write(settings::HKDefrag, ShortCutToText(HKDefrag->HotKey()));
  file.Write(settings::HKTCP, ShortCutToText(HKTCP->HotKey()));
  file.Write(settings::HKTime, ShortCutToText(HKTime->HotKey()));
  file.Write(settings::AutoSetTime, FlagText(ChkAutoSetTime->isChecked()));
  file.Write(settings::ChkAutoMem, FlagText(ChkAutoMem->isChecked()));
  file.Write(settings::ChkAutoTime, FlagText(ChkAutoTime->isChecked()));
  file.Write(settings::ChkAutoCPU, FlagText(ChkAutoCPU->isChecked()));
  file.Write(settings::AutoMem, IntToText(EdtAutoMem->Position()));
  file.Write(settings::AutoTime, IntToText(EdtAutoTime->Position()));
  file.Write(settings::AutoCPU, IntToText(EdtAutoCPU->Position()));
  file.Write(settings::MailHost, Std(EdtHost->text()));
  file.Write(settings::MailUser, Std(EdtUser->text()));
  // A password the keyring has not told yet stays as it is unless the user typed a new one.
  MailPassword& password = host_.StoredMailPassword();
  if (password.Known() || passwordEdited_) password.WriteInto(file, Std(EdtPass->text()));
  file.Write(settings::MailPort, Std(EdtPort->text()));
  if (const std::string tls = MailTLSSetting(); !tls.empty()) file.Write(settings::MailTLS, tls);
  file.Write(settings::MailCheckTime, IntToText(EdtCheckTime->Position()));
  if (CBLanguage->currentIndex() != languageRead_)
    file.Write(settings::Language, Std(CBLanguage->currentData().toString()));
  file.Close();
  // Only now, with the file holding it: the keyring takes the password, and
  // the file lets go of it once the keyring has confirmed.
  password.Commit();
}

// The entry is written or removed only when the box differs from what is on
// disk, so an entry the user has edited by hand survives an OK.
void TSetForm::WriteAutostart() {
  const bool wanted = ChkAutoStart->isChecked();
  const std::string program = QCoreApplication::applicationFilePath().toStdString();
  if (wanted == autostart_.Enabled(program)) return;
  if (wanted)
    autostart_.Enable(program);
  else
    autostart_.Disable();
}

// The time server is taken as the command line takes it; a text the time
// command could not use is refused here, where the user can still mend it.
bool TSetForm::SntpServerValid() {
  if (SplitHostPort(Std(EdtSNTP->text()))) return true;
  host_.Messages().Show(
      QCoreApplication::translate("kesto::TSetForm",
                                  "Enter the NTP server's address as HOST, HOST:PORT or [IPv6 address]:PORT (the "
                                  "port from 1 to 65535)")
          .toStdString(),
      kErrorCaption, MsgButtons::Ok, MsgIcon::Error);
  for (QTreeWidgetItemIterator it(TreeView); *it != nullptr; ++it)
    if ((*it)->data(0, Qt::UserRole).toString() == TabTime->objectName()) TreeView->setCurrentItem(*it);
  EdtSNTP->setFocus();
  return false;
}

// A port is a number from 1 to 65535 or a service name ("pop3s") that the
// system knows; a number outside the range could never connect.
bool TSetForm::MailPortValid() {
  const QString port = EdtPort->text().trimmed();
  if (port.isEmpty() || !port.front().isDigit()) return true;
  bool number = false;
  const int value = port.toInt(&number);
  if (number && value >= 1 && value <= 65535) return true;
  host_.Messages().Show(
      Std(QCoreApplication::translate("kesto::TSetForm", "The POP3 port must be a number from 1 to 65535.")),
      kErrorCaption, MsgButtons::Ok, MsgIcon::Error);
  ShowPage(TabMail);
  EdtPort->setFocus();
  EdtPort->selectAll();
  return false;
}

void TSetForm::ShowPage(QWidget* page) {
  for (QTreeWidgetItemIterator it(TreeView); *it != nullptr; ++it)
    if ((*it)->text(0) == page->objectName()) TreeView->setCurrentItem(*it);
}

void TSetForm::Button1Click() {
  if (!SntpServerValid() || !MailPortValid()) return;
  ApplySettings();
  try {
    WriteSettings();
    WriteAutostart();
  } catch (const EWriteError& error) {
    // The settings are already in force; only saving them failed, and the
    // dialog stays open so the user can try again or cancel.
    host_.Messages().Show(error.what(), kErrorCaption, MsgButtons::Ok, MsgIcon::Error);
    ReportHotKeysTaken(hotKeysTaken_);
    return;
  }
  ReportHotKeysTaken(hotKeysTaken_);
  accept();
}

void TSetForm::Button2Click() { reject(); }

}  // namespace kesto
