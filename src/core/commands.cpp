// The handlers of the pop-up menu's entries, the skin buttons' command words
// and the global hot keys. Buttons and hot keys click menu entries, so a
// disabled entry blocks them too.
#include "core/main_form.h"

#include <QCoreApplication>

#include "core/drop_timer.h"
#include "net/job_failure.h"
#include "net/socket_errors.h"
#include "text/text_util.h"

namespace kesto {

void TMainForm::NTrayChange(QAction* entry) { ChooseTrayNumber(TagOf(entry), TraySensorOf(entry)); }

void TMainForm::ChooseTrayNumber(int tag, const std::string& sensor) {
  State.TrayInfo = tag;
  if (tag == kTraySensorChoice) State.TraySource = sensor;
  for (QAction* entry : menu_.tray)
    entry->setChecked(TagOf(entry) == tag && (tag != kTraySensorChoice || TraySensorOf(entry) == sensor));

  // The tray's sensor is opened once, when it is chosen; the one it showed
  // before is read no more.
  sensors_->Release(kTraySensor);
  traySensorSlot_.reset();
  traySensor_.reset();
  if (tag == kTraySensorChoice) {
    traySensor_ = ParseSensorName(sensor);
    if (traySensor_) traySensorSlot_ = sensors_->Want(*traySensor_, kTraySensor);
    State.TrayText = "-";
  }

  if (State.TrayInfo == 0) SetApplicationIcon();
  if (State.TrayInfo == 10) {
    State.MailNeeded = true;
    if (MailReady()) {
      SetMailCheckTime(State.MailInterval);
      CheckMail();
    }
  } else {
    State.MailNeeded = SkinShowsMail();
    if (!State.MailNeeded) SetMailCheckTime(0);
  }
  probe_->Refresh();
}

void TMainForm::HideMissingTraySensors() {
  if (traySensorsChecked_) return;
  traySensorsChecked_ = true;
  for (QAction* entry : menu_.tray) {
    if (TagOf(entry) != kTraySensorChoice) continue;
    const auto name = ParseSensorName(TraySensorOf(entry));
    // The entry of the sensor shown now stays, so that its check mark does.
    const bool chosen = entry->isChecked();
    if (!chosen && (!name || !sensors_->Has(*name))) entry->setVisible(false);
  }
}

void TMainForm::NSetTransParent(QAction* entry) {
  for (QAction* other : menu_.transparency) other->setChecked(false);
  State.TransParency = TagOf(entry);
  ApplyTransparency();
  entry->setChecked(true);
}

// Checkable entries have already toggled their check mark when they trigger.
void TMainForm::NSnapClick() { screenDocker_->Active = menu_.NSnap->isChecked(); }

void TMainForm::NTopClick() { topMost_->SetAlwaysOnTop(menu_.NTop->isChecked()); }

void TMainForm::NShowClick() { setVisible(!isVisible()); }

void TMainForm::ShowInFront() {
  if (!isVisible()) NShowClick();
  env_.windowStacking->Raise(*this);
}

void TMainForm::NExitClick() {
  if (env_.terminate)
    env_.terminate();
  else
    QCoreApplication::quit();
}

void TMainForm::NSetValueClick() {
  if (RunDefrag) RunDefrag(State.DefragValue);
}

void TMainForm::DefragClick(QAction* entry) {
  // The share of the memory the machine has now, not at start-up.
  const std::int64_t totalMB = probe_->Memory().PhysicalTotal / 1048576;
  if (RunDefrag) RunDefrag(DefragAmountMB(TagOf(entry), totalMB, State.DefragValue));
}

void TMainForm::MaxMemBeforeDefrag() {
  availableBeforeDefrag_ = maxMem_->FreeMemory();
  ClearTrayIcon();
}

// The claiming half of a run counts the tray up to 100; the releasing half
// leaves it there. (The optimiser itself lets pending events run after each report.)
void TMainForm::MaxMemProgress(std::int32_t progress) {
  if (progress <= 50) DrawTrayNumber(std::to_string(progress * 2));
}

// The user learns what the run made available, even when it was nothing or
// less than before: the tip keeps it, the tray's message (where there is
// one) tells it at once.
void TMainForm::MaxMemAfterDefrag() {
  SetApplicationIcon();
  const OptimiserResult result{availableBeforeDefrag_, maxMem_->FreeMemory()};
  trayTip_->SetOptimiserResult(result);
  trayIcon_->Backend().ShowMessage(trayTip_->Texts().title, OptimiserResultText(result, trayTip_->Texts()));
}

void TMainForm::ReportOptimiserRefusal() {
  if (maxMem_->ClaimRefusal() == 0 || env_.messageBoxes == nullptr) return;
  const JobFailure failure{FailedJob::Optimiser, FailureCause::Failed, {}, SystemErrorText(maxMem_->ClaimRefusal()), 0};
  env_.messageBoxes->Notify(FailureSentence(failure), "Kestomon", MsgIcon::Warning);
}

void TMainForm::NAboutClick() { OpenAboutBox(); }

// The entry stays disabled until the time query has ended, so a second click,
// button or hot key meanwhile does nothing.
void TMainForm::NTimeClick() {
  menu_.NTime->setEnabled(false);
  StartTimeQuery(State.SNTPServer);
}

void TMainForm::NTCPClick() { OpenTcpList(); }

void TMainForm::NSetClick() {
  DropTimer(periodicDefragTimer_);
  OpenSettings();
}

void TMainForm::UpdateDefragCaptions() {
  const std::int64_t total = State.TotalMemoryMB;
  for (int i = 1; i <= 10; ++i) {
    const std::string caption = std::to_string(i * 10) + "%(" + std::to_string(total * i * 10 / 100) + "MB)";
    menu_.defragPercent[static_cast<std::size_t>(i - 1)]->setText(QString::fromStdString(caption));
  }
  menu_.NSetValue->setText(QCoreApplication::translate("kesto::TrayMenu", "Setting (%1 MB)").arg(State.DefragValue));
}

void TMainForm::RunButtonAction(const std::string& action) {
  // Only the command words are compared without case: a command line keeps
  // its letters, because paths and addresses here are case-sensitive.
  const std::string word = ToLowerAscii(action);
  if (word == "exit") {
    NExitClick();
  } else if (word == "hide") {
    NShowClick();
  } else if (word == "defrag") {
    Click(menu_.NSetValue);
  } else if (word == "settime") {
    Click(menu_.NTime);
  } else if (word == "tcpwindow") {
    Click(menu_.NTCP);
  } else if (word == "settingwindow") {
    Click(menu_.NSet);
  } else {
    // A copy: while the question is open, a reload of the skin frees the
    // button that holds `action`.
    const std::string commandLine = action;  // NOLINT(performance-unnecessary-copy-initialization): see above
    if (MayStartSkinCommand(commandLine))
      env_.processStarter->Start(commandLine);  // a command that cannot start is ignored
  }
}

void TMainForm::HookHotKeyHotKey(int id) {
  switch (id) {
    case 1: NShowClick(); break;
    case 2:
      // Straight to the optimiser, not through the menu entry.
      if (RunDefrag) RunDefrag(State.DefragValue);
      break;
    case 3: Click(menu_.NTCP); break;
    case 4: Click(menu_.NTime); break;
    default: break;
  }
}

}  // namespace kesto
