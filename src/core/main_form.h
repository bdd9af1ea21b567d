#pragma once
// TMainForm: the gadget's window and the owner of everything that lives for
// the whole run. Its start-up reads the settings and applies them in a fixed
// order; the refresh cycle runs after every probe measurement; its
// destruction saves the window's settings.
#include <QDialog>
#include <QFileSystemWatcher>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/app_state.h"
#include "core/main_form_environment.h"
#include "core/repeated_failure.h"
#include "core/tray_menu.h"
#include "desktop/cool_tray_icon.h"
#include "desktop/hook_hot_key.h"
#include "desktop/icon_hide.h"
#include "desktop/screen_docker.h"
#include "desktop/screen_keeper.h"
#include "desktop/top_most_window.h"
#include "desktop/window_drag.h"
#include "dialogs/message_box.h"
#include "dialogs/netstat_form.h"
#include "net/mail_chk.h"
#include "net/sntp_cli.h"
#include "net/wall_clock.h"
#include "probes/js_max_mem.h"
#include "probes/machine_sensor_source.h"
#include "probes/machine_source.h"
#include "probes/network_monitor.h"
#include "probes/sensor_board.h"
#include "probes/system_probe.h"
#include "settings/mail_password.h"
#include "settings/settings_values.h"
#include "skinning/form_rgn.h"
#include "skinning/glyph_list.h"
#include "skinning/skin_loader.h"
#include "skinning/skin_update.h"
#include "skinning/transparent_skin.h"
#include "skinning/tray_tip.h"
#include "system/system_clock.h"

namespace kesto {

class CommandServer;

class TMainForm : public QWidget {
 public:
  explicit TMainForm(MainFormEnvironment environment);
  ~TMainForm() override;

  // --- state the later parts of the program reach ---
  AppState State;
  TSystemProbe& SystemProbe() { return *probe_; }
  TNetworkMonitor& Network() { return network_; }
  TjsMaxMem& MaxMem() { return *maxMem_; }
  TSntpCli& SntpCli() { return *sntpCli_; }
  TMailChk& MailChk() { return *mailChk_; }
  // The mail password and where it is kept.
  MailPassword& StoredMailPassword() { return *mailPassword_; }
  TFormRgn& FormRgn() { return *formRgn_; }
  // The loaded skin's widgets, in creation order.
  TSkinWidgets Widgets;
  TrayMenu& Menu() { return menu_; }
  QTimer* PeriodicDefragTimer() const { return periodicDefragTimer_; }
  QTimer* DefragGuardTimer() const { return defragGuardTimer_; }
  const std::string& SkinPath() const { return SkinInfo.SkinPath; }
  TSkinInfo SkinInfo;
  bool SnapActive() const { return menu_.NSnap->isChecked(); }
  bool AlwaysOnTop() const { return menu_.NTop->isChecked(); }
  // Shows the window as the message loop's start does (the tray icon first).
  void ShowAtStart();
  ShortCut HotKey(int id) const { return hotKeys_[static_cast<std::size_t>(id - 1)]; }
  // True when start-up stopped at an error (a value that could not be
  // converted costs only its own key and stops nothing).
  bool StartupFailed() const { return startupFailed_; }
  // Takes commands from other processes, when the environment named a socket
  // (null otherwise, or when it could not listen).
  const CommandServer* Commands() const { return commandServer_; }

  // --- handlers ---
  void SystemProbeRefreshed();
  void PeriodicDefragTimerTimer();
  void DefragGuardTimerTimer();
  void NTrayChange(QAction* entry);
  void NSetTransParent(QAction* entry);
  void NSnapClick();
  void NTopClick();
  void NShowClick();
  // Shows the window and brings it in front of the others ("kestomon --show",
  // a second start).
  void ShowInFront();
  void NExitClick();
  void NSetValueClick();
  void DefragClick(QAction* entry);
  void MaxMemBeforeDefrag();
  void MaxMemProgress(std::int32_t progress);
  void MaxMemAfterDefrag();
  // A run that could not claim any memory says why, in a notice.
  void ReportOptimiserRefusal();
  void SntpCliDisconnected();
  void SntpCliGetNtp(double clockError);
  void SntpCliError();
  void MailChkGetMail(std::int32_t count);
  void MailChkError();
  // Every check's end: a failure is told once (a notice that does not wait,
  // stderr) until a check works or fails another way, and stays in the mail
  // meter's tooltip meanwhile.
  void MailChkEnded();
  // Why the last mail check failed, as the user reads it; empty when it worked.
  const std::string& MailProblem() const { return mailProblem_; }
  void NAboutClick();
  void NTimeClick();
  void NTCPClick();
  void NSetClick();
  void UpdateDefragCaptions();
  void NSkinClick();
  // With the skin file missing and no skin in any folder, says where the
  // program looked (stderr and a notice that does not wait).
  void ReportMissingSkins(const std::string& skinPath);
  void AddSkinEntry(const std::string& path, const QString& name);
  void SkinItemClick(QAction* item);
  // A skin button's command word, run when a mouse button is released on it.
  void RunButtonAction(const std::string& action);
  void HookHotKeyHotKey(int id);

  // Shows an error the way the application's default handler does.
  void ShowException(const std::exception& error);
  // The same for a part that runs again and again (the probe's timer): the
  // same error is shown once until the part has worked in between.
  void ShowException(const char* part, const std::exception& error);

  // Runs the memory optimiser; replaceable so tests can count the runs.
  std::function<void(std::int64_t megabytes)> RunDefrag;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  bool MailReady() const;
  void FormCreate();
  void ReadSettings();
  void FormDestroy();
  void CheckAutomaticDefrag();
  void StartDefragGuard();
  bool CpuTooBusy() const;
  void RunCycleStep(const char* step, const std::function<void()>& work);

  // Builds the window from a skin file; throws ESkinError with the reason.
  bool LoadSkin(const std::string& path);
  // Inert until their parts of the program arrive.
  void ClearSkin();
  void UpdateMeters(const TSkinValues& values);
  void UpdateBarsAndGraphs(const TSkinValues& values);
  void MakeTrayText(const TSkinValues& values);
  // The tray number shows tray choice `tag` (and, for a sensor, `sensor`).
  void ChooseTrayNumber(int tag, const std::string& sensor);
  // Hides the tray entries of sensors this machine lacks, once.
  void HideMissingTraySensors();
  // The network speeds are measured: the skin or the tray number shows one.
  bool NetSpeedWanted() const;
  void UpdateTrayTip(const TSkinValues& values);
  void DrawTrayNumber(const std::string& text);
  void ClearTrayIcon();
  void ShowTrayImage(const QImage& picture);
  void ApplyTransparency();
  bool RegisterHotKey(int id, ShortCut shortCut);
  bool UnregisterHotKey(int id);
  void CreatePeriodicDefragTimer(std::int32_t intervalMs);
  void SetApplicationIcon();
  bool SkinShowsMail() const;
  void SetMailCheckTime(int seconds);
  void CheckMail();
  // The keyring's answer: a password that arrives after the start is put in
  // force, and the mail check that waited for it runs.
  void MailPasswordChanged();
  void StartTimeQuery(const std::string& server);
  void OpenAboutBox();
  void OpenTcpList();
  void OpenSettings();
  void RunDialog(QDialog& dialog);
  // True when the user lets the loaded skin start this command line.
  bool MayStartSkinCommand(const std::string& commandLine);
  void StartCommandServer();
  void WatchSkinFiles();
  void ReloadSkin();

  MainFormEnvironment env_;
  std::unique_ptr<TGlyphList> GlyphList;  // the loaded skin's glyphs
  // Shows the tray picture; the tray icon sets it (nothing until it exists).
  std::function<void(const QImage& picture)> OnTrayImage;
  TrayMenu menu_;
  std::unique_ptr<TSystemProbe> probe_;
  std::unique_ptr<TjsMaxMem> maxMem_;
  TSntpCli* sntpCli_ = nullptr;                 // owned as a child object
  TMailChk* mailChk_ = nullptr;                 // owned as a child object
  std::unique_ptr<MailPassword> mailPassword_;  // before env_'s store goes
  TFormRgn* formRgn_ = nullptr;                 // the background, a child filling the window
  TTransparentSkin transForm_{this};
  QImage trayNumber_;        // the tray number's picture, drawn anew into its memory
  QImage shownTrayPicture_;  // a copy of the picture the tray icon shows now; null for the program's icon
  QImage trayPicture_;       // the tray's picture before the one it shows now, to be drawn into again
  std::optional<std::pair<std::string, TColor>> trayNumberShown_;  // the number drawn last, and its colour
  QIcon applicationIcon_;                                          // drawn once, on first use
  TIconHide* iconHide_ = nullptr;
  TTopMostWindow* topMost_ = nullptr;
  TScreenDocker* screenDocker_ = nullptr;
  TScreenKeeper* screenKeeper_ = nullptr;    // moves a window lost off the monitors back onto one
  std::unique_ptr<THookHotKey> hookHotKey_;  // its grabber releases the keys when it goes
  TCoolTrayIcon* trayIcon_ = nullptr;
  std::unique_ptr<TrayTip> trayTip_;        // the tip's figures, compared every refresh
  std::int64_t availableBeforeDefrag_ = 0;  // bytes, read as an optimiser run starts
  TWindowDrag* drag_ = nullptr;
  TcpListCommand tcpList_;
  QPointer<QDialog> settingsForm_;  // while the settings dialog is open
  CommandServer* commandServer_ = nullptr;
  QFileSystemWatcher* skinWatcher_ = nullptr;
  QTimer* reloadTimer_ = nullptr;
  std::string lastReloadError_;
  std::string skinHash_;  // the SHA-256 of the skin file as it was loaded; empty when unreadable
  TNetworkMonitor network_;
  std::unique_ptr<TSensorBoard> sensors_;      // what the skin and the tray show beyond the classic figures
  std::optional<std::size_t> traySensorSlot_;  // the tray's sensor, when it shows one
  std::optional<SensorName> traySensor_;
  bool traySensorsChecked_ = false;
  QTimer* periodicDefragTimer_ = nullptr;
  QTimer* defragGuardTimer_ = nullptr;
  ShortCut hotKeys_[4] = {0, 0, 0, 0};
  // Set but refused: another program holds the key (X11 grabs).
  bool hotKeysTaken_[4] = {false, false, false, false};
  bool startupFailed_ = false;
  // Settings keys whose text was no value of their kind (see FormDestroy).
  std::vector<std::string> unconvertedKeys_;
  // The settings file exists but could not be read: the shutdown leaves it alone.
  bool settingsUnreadable_ = false;
  // The watched interface's name as the settings file had it; empty for none.
  std::string storedDeviceName_;
  RepeatedFailure failures_;  // of the probe, the refresh steps and the mail check
  static constexpr const char* kMailPart = "MailCheck";
  std::string mailProblem_;  // the sentence of the mail check's failure, translated once
  void ShowMailProblem();
  static constexpr const char* kProbePart = "SystemProbe";
};

}  // namespace kesto
