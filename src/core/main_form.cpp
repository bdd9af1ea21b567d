#include "core/main_form.h"

#include "core/drop_timer.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMouseEvent>

#include <cstdio>

#include "core/app_icon.h"
#include "core/interface_choice.h"
#include "core/remote_commands.h"
#include "core/set_form_adapter.h"
#include "desktop/tray_icon_image.h"
#include "dialogs/about_form.h"
#include "dialogs/set_form.h"
#include "gfx/raster.h"
#include "settings/keychain/keychain_password_store.h"
#include "settings/settings_file.h"
#include "settings/settings_reader.h"
#include "settings/skin_folders.h"
#include "system/command_server.h"

namespace kesto {
namespace {

constexpr int kDesignWidth = 237;
constexpr int kDesignHeight = 181;

// Transparency is offered in steps of 10 from 0 to 90; anything else is 0.
std::int32_t ValidTransparency(std::int32_t percent) { return (percent >= 0 && percent <= 90) ? percent : 0; }
// Tray choices are 0..11; anything else shows nothing.
std::int32_t ValidTrayInfo(std::int32_t choice) { return (choice >= 0 && choice <= kTraySensorChoice) ? choice : 0; }

// The platform's own service wherever the caller left one unset.
MainFormEnvironment WithPlatformServices(MainFormEnvironment env) {
  if (!env.machine) env.machine = CreatePlatformMachineSource();
  if (!env.interfaces) env.interfaces = CreatePlatformInterfaceSource();
  if (!env.sensors) env.sensors = CreatePlatformSensorSource();
  if (!env.optimiserMachine) env.optimiserMachine = CreatePlatformMachineSource();
  if (!env.blockAllocator) env.blockAllocator = CreatePlatformBlockAllocator();
  if (!env.wallClock) env.wallClock = DefaultWallClock();
  if (!env.systemClock) env.systemClock = MakeSystemClock();
  if (!env.processStarter) env.processStarter = MakeProcessStarter();
  if (!env.windowStacking) env.windowStacking = MakeWindowStacking();
  if (!env.hotKeyGrabber) env.hotKeyGrabber = MakeHotKeyGrabber();
  if (!env.trayBackend) env.trayBackend = MakeTrayBackend;
  if (!env.passwordStore) env.passwordStore = MakeKeyringPasswordStore();
  return env;
}

}  // namespace

TMainForm::TMainForm(MainFormEnvironment environment)
    : QWidget(nullptr, Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint),
      env_(WithPlatformServices(std::move(environment))),
      menu_(this),
      network_(std::move(env_.interfaces)) {
  setObjectName("MainForm");
  setWindowTitle("Kestomon");
  resize(kDesignWidth, kDesignHeight);

  // The background picture fills the window; its mouse events go on to the window.
  formRgn_ = new TFormRgn(this);
  formRgn_->setObjectName("FormRgn");
  formRgn_->SetTransparentColor(clFuchsia);
  formRgn_->setGeometry(rect());
  transForm_.Transparency = 0;

  // A window system that shows the window on a surface of its own takes it
  // before anything creates or shows it.
  env_.windowStacking->Host(*this);

  // Components with their design-time values.
  iconHide_ = new TIconHide(this, env_.windowStacking);  // no taskbar entry
  topMost_ = new TTopMostWindow(this, env_.windowStacking);
  topMost_->SetAlwaysOnTop(true);
  screenDocker_ = new TScreenDocker(this);
  screenDocker_->Active = false;
  screenDocker_->Monitors = [this] { return MonitorsOf(*env_.windowStacking); };
  screenKeeper_ = new TScreenKeeper(this);
  screenKeeper_->Monitors = [this] { return MonitorsOf(*env_.windowStacking); };
  hookHotKey_ = std::make_unique<THookHotKey>(this, std::move(env_.hotKeyGrabber));
  hookHotKey_->OnHotKey = [this](THookHotKey*, int id) { HookHotKeyHotKey(id); };
  hookHotKey_->OnException = [this](const std::exception& error) { ShowException(error); };
  trayIcon_ = new TCoolTrayIcon(this, env_.trayBackend);
  trayIcon_->SetPopupMenu(menu_.menu);
  trayIcon_->MinimizeToTray = true;
  trayIcon_->OnClick = [this](TCoolTrayIcon*) { NShowClick(); };
  applicationIcon_ = ApplicationIcon();
  trayIcon_->SetIcon(applicationIcon_);
  trayIcon_->SetHint("Kestomon");
  trayTip_ = std::make_unique<TrayTip>([this](const QString& tip) { trayIcon_->SetLiveTip(tip); });
  trayIcon_->SetIconVisible(true);
  OnTrayImage = [this](const QImage& picture) {
    // The same number again needs no new icon (and no work for the tray).
    if (picture == shownTrayPicture_) return;
    // Copied into pictures kept from the last time: the number changes with
    // nearly every refresh.
    gfx::Resize(shownTrayPicture_, picture.width(), picture.height());
    gfx::Draw(shownTrayPicture_, 0, 0, picture);
    TrayImageFromBitmap(picture, clFuchsia, trayPicture_);
    trayIcon_->TakePicture(trayPicture_);
  };
  // The opacity change waits in the connection's buffer otherwise.
  transForm_.AfterApply = [this](QWidget&) { env_.windowStacking->Flush(); };
  drag_ = new TWindowDrag(this);
  drag_->Watch(this);
  probe_ = std::make_unique<TSystemProbe>(std::move(env_.machine));
  probe_->SetRefreshInterval(1000);
  probe_->SetAutoRefresh(true);
  probe_->SetSmartRefresh(false);
  probe_->SetRefreshTime(0);  // never measures the refresh's duration
  probe_->OnRefreshed = [this](TSystemProbe&) { SystemProbeRefreshed(); };
  probe_->OnTimerError = [this](const std::exception& error) { ShowException(kProbePart, error); };
  // The CPUs one by one and named interfaces come from the probe and the
  // network monitor, which read them in their own reads; the rest from the
  // platform's sensors.
  sensors_ =
      std::make_unique<TSensorBoard>(std::make_unique<MachineSensorSource>(*probe_, network_, std::move(env_.sensors)));

  maxMem_ = std::make_unique<TjsMaxMem>(std::move(env_.optimiserMachine), std::move(env_.blockAllocator));
  maxMem_->OnBeforeDefrag = [this](TjsMaxMem&) { MaxMemBeforeDefrag(); };
  maxMem_->OnProgress = [this](TjsMaxMem&, std::int32_t progress) { MaxMemProgress(progress); };
  maxMem_->OnAfterDefrag = [this](TjsMaxMem&) {
    MaxMemAfterDefrag();
    ReportOptimiserRefusal();
  };
  RunDefrag = [this](std::int64_t megabytes) { maxMem_->Defrag(megabytes); };

  sntpCli_ = new TSntpCli(this, env_.wallClock);
  sntpCli_->SetPort("123");
  sntpCli_->SetTimeOut(5);
  sntpCli_->OnDisconnected = [this](TSntpCli*) { SntpCliDisconnected(); };
  sntpCli_->OnGetNtp = [this](TSntpCli*, double, double clockError) { SntpCliGetNtp(clockError); };
  sntpCli_->OnError = [this](TSntpCli*) { SntpCliError(); };
  sntpCli_->OnTimeOut = [this](TSntpCli*) { SntpCliError(); };
  mailChk_ = new TMailChk(this);
  mailChk_->SetPort("110");
  mailChk_->SetTimeOut(8);
  mailChk_->SetCheckTime(0);
  mailChk_->OnGetMail = [this](TMailChk*, std::int32_t count) { MailChkGetMail(count); };
  mailChk_->OnError = [this](TMailChk*) { MailChkError(); };
  mailChk_->OnTimeOut = [this](TMailChk*) { MailChkError(); };
  mailChk_->OnDisconnected = [this](TMailChk*) { MailChkEnded(); };
  mailPassword_ = std::make_unique<MailPassword>(*env_.passwordStore, env_.settingsPath);
  QObject::connect(mailPassword_.get(), &MailPassword::Changed, this, [this] { MailPasswordChanged(); });

  QObject::connect(menu_.NSetValue, &QAction::triggered, this, [this] { NSetValueClick(); });
  QObject::connect(menu_.NSnap, &QAction::triggered, this, [this] { NSnapClick(); });
  QObject::connect(menu_.NTop, &QAction::triggered, this, [this] { NTopClick(); });
  QObject::connect(menu_.NShow, &QAction::triggered, this, [this] { NShowClick(); });
  QObject::connect(menu_.NExit, &QAction::triggered, this, [this] { NExitClick(); });
  QObject::connect(menu_.NAbout, &QAction::triggered, this, [this] { NAboutClick(); });
  QObject::connect(menu_.NTime, &QAction::triggered, this, [this] { NTimeClick(); });
  QObject::connect(menu_.NTCP, &QAction::triggered, this, [this] { NTCPClick(); });
  QObject::connect(menu_.NSet, &QAction::triggered, this, [this] { NSetClick(); });
  QObject::connect(menu_.NSkin, &QMenu::aboutToShow, this, [this] { NSkinClick(); });
  QObject::connect(menu_.NTray, &QMenu::aboutToShow, this, [this] { HideMissingTraySensors(); });
  for (QAction* entry : menu_.tray)
    QObject::connect(entry, &QAction::triggered, this, [this, entry] { NTrayChange(entry); });
  for (QAction* entry : menu_.defragPercent)
    QObject::connect(entry, &QAction::triggered, this, [this, entry] { DefragClick(entry); });
  for (QAction* entry : menu_.transparency)
    QObject::connect(entry, &QAction::triggered, this, [this, entry] { NSetTransParent(entry); });

  // All components are loaded: the probe measures once, and the refresh cycle
  // runs before the window's own start-up.
  try {
    probe_->Loaded();
  } catch (const std::exception& error) {
    ShowException(kProbePart, error);  // the timer's next failures are the same one
  }

  try {
    FormCreate();
  } catch (const std::exception& error) {
    // Whatever else goes wrong in the start-up skips its rest; the window
    // still appears.
    startupFailed_ = true;
    ShowException(error);
  }
  StartCommandServer();
}

TMainForm::~TMainForm() {
  // No command is taken while the settings are saved: a sender then finds
  // the gadget ending, not one that will never answer.
  delete commandServer_;
  commandServer_ = nullptr;
  FormDestroy();
}

void TMainForm::StartCommandServer() {
  if (env_.commandSocketPath.empty()) return;
  auto* server = new CommandServer(
      env_.commandSocketPath, [this](const std::string& command) { return QueueRemoteCommand(*this, command); }, this);
  if (server->Listen()) {
    commandServer_ = server;
    return;
  }
  // The gadget works without: only key bindings that send commands fail, and
  // they say so themselves. A message box at every start would be worse.
  std::fprintf(stderr, "kestomon: commands from other programs cannot be taken: %s\n", server->Error().c_str());
  delete server;
}

void TMainForm::ShowException(const std::exception& error) {
  if (env_.messageBoxes != nullptr)
    env_.messageBoxes->Show(error.what(), "Kestomon", MsgButtons::Ok, MsgIcon::Error);
  else
    std::fprintf(stderr, "kestomon: %s\n", error.what());
}

void TMainForm::ShowException(const char* part, const std::exception& error) {
  // Recorded before the box opens: the probe's timer runs on under it.
  if (failures_.IsNews(part, error.what())) ShowException(error);
}

bool TMainForm::MailReady() const {
  return !State.MailHost.empty() && !State.MailPass.empty() && !State.MailUser.empty() && !State.MailPort.empty() &&
         State.MailNeeded;
}

void TMainForm::FormCreate() {
  network_.NetLastTick = 0;
  network_.NetInPeak = network_.NetOutPeak = 1.0;
  State.MailNeeded = false;
  State.MailCount = -1;
  State.TotalMemoryMB = probe_->Memory().PhysicalTotal / kMegabyte;

  ReadSettings();

  // The transparency menu marks the saved step; a saved value is applied now.
  menu_.transparency[static_cast<std::size_t>(State.TransParency / 10)]->setChecked(true);
  if (State.TransParency != 0) ApplyTransparency();

  // A sensor named in the settings file is shown even when the menu has no
  // entry for it.
  ChooseTrayNumber(State.TrayInfo, State.TraySource);
  UpdateDefragCaptions();

  network_.RefreshInterfaceTable();
  const InterfaceChoice choice = ChooseNetworkInterface(storedDeviceName_, network_.NetworkDevice,
                                                        [this] { return network_.DefaultRouteInterface(); });
  if (!choice.name.empty())
    network_.WatchName(choice.name);
  else
    network_.WatchPosition(choice.position);
  network_.SampleNetwork();
}

void TMainForm::ReadSettings() {
  namespace key = settings;
  SettingsFile file(env_.settingsPath);
  if (!file.Readable()) {
    // The defaults stand in for this run, and the shutdown leaves the file alone.
    settingsUnreadable_ = true;
    ShowException(EReadError(env_.settingsPath));
  }
  SettingsReader read(file);

  State.MailHost = read.Text(key::MailHost);
  mailChk_->SetHost(State.MailHost);
  State.MailUser = read.Text(key::MailUser);
  mailChk_->SetUser(State.MailUser);
  // The file's password now; without one the keyring's when it answers. A
  // password still in the file is handed to the keyring, and leaves the
  // file at the next save.
  mailPassword_->Load(file, !settingsUnreadable_);
  State.MailPass = mailPassword_->Password();
  mailChk_->SetPass(State.MailPass);
  State.MailPort = read.Text(key::MailPort);
  mailChk_->SetPort(State.MailPort);
  const Pop3Security mailSecurity = Pop3SecurityFromText(read.Text(key::MailTLS));
  mailChk_->SetSecurity(mailSecurity);
  // Without a port of its own, TLS from the start goes to its own port.
  if (mailSecurity == Pop3Security::Implicit && read.Text({key::MailPort.name, ""}).empty()) {
    State.MailPort = "995";
    mailChk_->SetPort(State.MailPort);
  }
  State.MailInterval = read.Int(key::MailCheckTime) * 60;

  try {
    const std::string skinPath = SkinPathFromSetting(read.Text(key::Skin), env_.programFolder);
    // Loaded even when missing: the setting is kept for when the skin comes back.
    ReportMissingSkins(skinPath);
    LoadSkin(skinPath);
  } catch (const ESkinError& error) {
    // A broken skin must not cost the rest of the settings (the window's
    // saved place would be overwritten at exit): say so and go on.
    ShowException(error);
  }

  network_.NetworkDevice = read.Int(key::NetworkDevice);
  storedDeviceName_ = read.Text(key::NetworkDeviceName);
  probe_->SetRefreshInterval(RefreshIntervalInForce(read.Int(key::RefreshInterval)));
  State.SNTPServer = read.Text(key::SNTPServer);
  const int x = read.Int(key::FormX);
  const int y = read.Int(key::FormY);
  move(x, y);
  State.TrayInfo = ValidTrayInfo(read.Int(key::TrayInfo));
  State.TraySource = read.Text(key::TraySource);
  // A sensor choice without a sensor name shows nothing.
  if (State.TrayInfo == kTraySensorChoice && !ParseSensorName(State.TraySource)) State.TrayInfo = 0;
  State.DefragValue = read.Int(key::DefragValue);
  State.NumColor = read.Color(key::NumColor);
  State.TransParency = ValidTransparency(read.Int(key::TransParency));
  if (FlagOn(read.Text(key::Snap))) Click(menu_.NSnap);

  // A key another program holds (X11 refuses the grab) is kept in the
  // settings but does nothing; the user is told which, here on stderr and
  // by the settings dialog after OK.
  const settings::Key* const hotKeyKeys[] = {&key::HKWindow, &key::HKDefrag, &key::HKTCP, &key::HKTime};
  for (int id = 1; id <= 4; ++id) {
    const ShortCut hotKey = TextToShortCut(read.Text(*hotKeyKeys[id - 1]));
    if (!RegisterHotKey(id, hotKey) && hotKeysTaken_[id - 1])
      std::fprintf(stderr, "kestomon: %s\n",
                   QCoreApplication::translate("kesto::TMainForm",
                                               "another program already uses the hot key %1; choose another one on "
                                               "the hot-key page of the settings")
                       .arg(QString::fromStdString(ShortCutToText(hotKey)))
                       .toLocal8Bit()
                       .constData());
  }

  if (!FlagNotOff(read.Text(key::AlwaysOnTop))) Click(menu_.NTop);
  State.AutoSetTime = FlagOn(read.Text(key::AutoSetTime));
  State.ChkAutoMem = FlagOn(read.Text(key::ChkAutoMem));
  State.ChkAutoCPU = FlagOn(read.Text(key::ChkAutoCPU));
  State.AutoMem = read.Int(key::AutoMem);
  State.AutoCPU = read.Int(key::AutoCPU);
  State.AutoTime = read.Int(key::AutoTime);
  if (FlagOn(read.Text(key::ChkAutoTime)) && periodicDefragTimer_ == nullptr)
    CreatePeriodicDefragTimer(State.AutoTime * 60000);

  // Values that could not be converted took their defaults; the first is named.
  unconvertedKeys_ = read.Unconverted();
  if (!read.FirstError().empty()) ShowException(EConvertError(read.FirstError()));
}

void TMainForm::FormDestroy() {
  // A file that could not be read is the user's still: never replaced by defaults.
  if (!settingsUnreadable_) {
    try {
      SettingsFile file(env_.settingsPath);
      // A key whose text could not be converted stays as written unless the user changed its value.
      const auto write = [&](const settings::Key& key, const std::string& text) {
        if (!KeepsTextInFile(unconvertedKeys_, key, text)) file.Write(key, text);
      };
      write(settings::FormX, IntToText(x()));
      write(settings::FormY, IntToText(y()));
      write(settings::TrayInfo, IntToText(State.TrayInfo));
      if (!State.TraySource.empty()) write(settings::TraySource, State.TraySource);
      write(settings::TransParency, IntToText(State.TransParency));
      write(settings::Snap, FlagText(SnapActive()));
      write(settings::Skin, SkinSettingFromPath(SkinInfo.SkinPath, env_.programFolder));
      write(settings::AlwaysOnTop, FlagText(AlwaysOnTop()));
      mailPassword_->Settle(file);
      file.Close();
    } catch (const std::exception& error) {
      ShowException(error);  // the program still ends
    }
  }
  ClearSkin();
  DropTimer(periodicDefragTimer_);
  DropTimer(defragGuardTimer_);
}

void TMainForm::RunDialog(QDialog& dialog) {
  if (env_.runDialog)
    env_.runDialog(dialog);
  else
    dialog.exec();
}

// --- showing, double-clicks and the pop-up menu ---

void TMainForm::ShowAtStart() {
  // The saved place may be on a monitor that is no longer there.
  screenKeeper_->Keep();
  // The tray icon's start-up event leaves the choice to show the window as it is.
  if (trayIcon_->Startup()) show();
}

void TMainForm::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) NShowClick();
}

void TMainForm::contextMenuEvent(QContextMenuEvent* event) { menu_.menu->popup(event->globalPos()); }

// --- steps that later parts of the program fill in ---

bool TMainForm::RegisterHotKey(int id, ShortCut shortCut) {
  hotKeys_[id - 1] = shortCut;
  const bool added = hookHotKey_->AddHotKey(id, shortCut);
  hotKeysTaken_[id - 1] = !added && shortCut != 0 && hookHotKey_->Mechanism() == HotKeyMechanism::X11Grabs;
  return added;
}

bool TMainForm::UnregisterHotKey(int id) {
  hotKeys_[id - 1] = 0;
  hotKeysTaken_[id - 1] = false;
  return hookHotKey_->RemoveHotKey(id);
}

void TMainForm::CreatePeriodicDefragTimer(std::int32_t intervalMs) {
  if (periodicDefragTimer_ != nullptr) return;
  periodicDefragTimer_ = new QTimer(this);
  QObject::connect(periodicDefragTimer_, &QTimer::timeout, this, [this] { PeriodicDefragTimerTimer(); });
  // A period of 0 means a timer that never fires.
  if (intervalMs > 0) periodicDefragTimer_->start(intervalMs);
}
void TMainForm::SetApplicationIcon() {
  shownTrayPicture_ = QImage();
  trayNumberShown_.reset();
  trayIcon_->SetIcon(applicationIcon_);
}
void TMainForm::OpenAboutBox() {
  TAboutForm box(AboutSkinInfo{SkinInfo.Title, SkinInfo.Version, SkinInfo.Author, SkinInfo.Url, SkinInfo.EMail}, this);
  RunDialog(box);
}

void TMainForm::OpenTcpList() { tcpList_.Run(this, env_.runDialog); }

void TMainForm::OpenSettings() {
  // Asked for again while it is open (a key binding pressed twice): the one
  // dialog comes to the front; a second would edit the same settings.
  if (settingsForm_) {
    settingsForm_->raise();
    settingsForm_->activateWindow();
    return;
  }
  SetFormAdapter host(SetFormAdapter::Parts{
      State, network_, *probe_, *menu_.NSetValue, *mailChk_, *mailPassword_, env_.settingsPath, env_.messageBoxes,
      [this](int id, ShortCut combination) { return RegisterHotKey(id, combination); },
      [this](int id) { return UnregisterHotKey(id); }, [this] { return periodicDefragTimer_ != nullptr; },
      [this](std::int32_t intervalMs) { CreatePeriodicDefragTimer(intervalMs); }, [this] { return MailReady(); },
      [this](std::int32_t seconds) { SetMailCheckTime(seconds); }, [this] { CheckMail(); }, hookHotKey_->Mechanism(),
      [this](int id) { return id >= 1 && id <= 4 && hotKeysTaken_[id - 1]; }});
  TSetForm form(host, this);
  settingsForm_ = &form;
  RunDialog(form);
}

}  // namespace kesto
