// The handlers of the pop-up menu's entries.
#include <QCoreApplication>
#include <QWindow>

#include "core/main_form.h"

namespace kesto {

void TMainForm::NTrayChange(QAction* entry) {
  for (QAction* other : menu_.tray) other->setChecked(false);
  State.TrayInfo = TagOf(entry);
  entry->setChecked(true);
  if (State.TrayInfo == 0) SetApplicationIcon();
  // Which skin meters show the mail count is known once skins are loaded.
  State.MailNeeded = State.TrayInfo == 10;
  probe_->Refresh();
}

void TMainForm::NSetTransParent(QAction* entry) {
  for (QAction* other : menu_.transparency) other->setChecked(false);
  State.TransParency = TagOf(entry);
  ApplyTransparency();
  entry->setChecked(true);
}

// Checkable entries have already toggled their check mark when they trigger.
void TMainForm::NSnapClick() { Note("NSnapClick"); }
void TMainForm::NTopClick() {
  Note("NTopClick");
  const bool on = menu_.NTop->isChecked();
  // On a shown window, change the flag of the platform window in place: the
  // widget's own setter would re-create (and flash) the window.
  if (windowHandle() != nullptr)
    windowHandle()->setFlag(Qt::WindowStaysOnTopHint, on);
  else
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
}

void TMainForm::NShowClick() { setVisible(!isVisible()); }

void TMainForm::NExitClick() {
  if (env_.terminate)
    env_.terminate();
  else
    QCoreApplication::quit();
}

void TMainForm::NSetValueClick() {
  Note("NSetValueClick");
  if (RunDefrag) RunDefrag(State.DefragValue);
}

void TMainForm::UpdateDefragCaptions() {
  const std::int64_t total = State.TotalMemoryMB;
  for (int i = 1; i <= 10; ++i) {
    const std::string caption = std::to_string(i * 10) + "%(" + std::to_string(total * i * 10 / 100) + "MB)";
    menu_.defragPercent[static_cast<std::size_t>(i - 1)]->setText(QString::fromStdString(caption));
  }
  menu_.NSetValue->setText(QString::fromStdString("設定値(" + std::to_string(State.DefragValue) + "MB)"));
}

}  // namespace kesto
