// The refresh cycle and the automatic memory optimisation that hangs off it.
#include <cstdio>

#include "core/main_form.h"

#include "core/drop_timer.h"
#include "skinning/form_rgn.h"
#include "skinning/tray_number.h"

namespace kesto {
namespace {
constexpr int kDefragGuardMs = 60000;
}  // namespace

// A step that fails must not end the cycle: the probe's timer has to be
// started again at its end, or the gadget would stop measuring for good. A
// step that fails the same way every cycle is written once, not every second.
void TMainForm::RunCycleStep(const char* step, const std::function<void()>& work) {
  try {
    work();
    failures_.Worked(step);
  } catch (const std::exception& error) {
    if (failures_.IsNews(step, error.what()))
      std::fprintf(stderr, "kestomon: refresh step %s failed: %s\n", step, error.what());
  }
}

void TMainForm::SystemProbeRefreshed() {
  // The probe measured: its next failure is news again.
  failures_.Worked(kProbePart);
  probe_->SetAutoRefresh(false);

  if (NetSpeedWanted()) RunCycleStep("SampleNetwork", [this] { network_.SampleNetwork(); });

  {
    // What the steps change is shown in one go when they are done, without a
    // second turn of the event loop.
    const bool shown = isVisible();
    const TPictureCanvas::Hold hold(shown ? formRgn_ : nullptr);
    if (shown) {
      try {
        UpdateMeters();
      } catch (...) {
        // A meter that cannot be drawn is left as it was.
      }
      RunCycleStep("UpdateBarsAndGraphs", [this] { UpdateBarsAndGraphs(); });
    }

    if (State.TrayInfo != 0)
      RunCycleStep("TrayNumber", [this] {
        MakeTrayText();
        DrawTrayNumber(State.TrayText);
      });
  }

  UpdateTrayTip();
  RunCycleStep("AutomaticDefrag", [this] { CheckAutomaticDefrag(); });

  probe_->SetAutoRefresh(true);
}

bool TMainForm::CpuTooBusy() const { return State.ChkAutoCPU && probe_->Kernel().CPUUsage >= State.AutoCPU; }

void TMainForm::CheckAutomaticDefrag() {
  if (!State.ChkAutoMem || defragGuardTimer_ != nullptr) return;
  if (probe_->Memory().PhysicalFree / kMegabyte > State.AutoMem) return;
  if (CpuTooBusy()) return;
  Click(menu_.NSetValue);
  StartDefragGuard();
}

void TMainForm::StartDefragGuard() {
  defragGuardTimer_ = new QTimer(this);
  QObject::connect(defragGuardTimer_, &QTimer::timeout, this, [this] { DefragGuardTimerTimer(); });
  defragGuardTimer_->start(kDefragGuardMs);
}

void TMainForm::DefragGuardTimerTimer() {
  if (!CpuTooBusy()) Click(menu_.NSetValue);
  DropTimer(defragGuardTimer_);  // this may run inside the timer's own signal
}

void TMainForm::PeriodicDefragTimerTimer() {
  if (defragGuardTimer_ != nullptr || CpuTooBusy()) return;
  Click(menu_.NSetValue);
  StartDefragGuard();
}

void TMainForm::UpdateMeters() {
  kesto::UpdateMeters(Widgets.Meters, GlyphList.get(), SkinValuesFrom(*probe_, network_, State.MailCount));
}

void TMainForm::UpdateBarsAndGraphs() {
  kesto::UpdateBarsAndGraphs(Widgets.Bars, Widgets.Graphs, SkinValuesFrom(*probe_, network_, State.MailCount));
}

void TMainForm::MakeTrayText() {
  if (auto text = kesto::MakeTrayText(State.TrayInfo, SkinValuesFrom(*probe_, network_, State.MailCount)))
    State.TrayText = std::move(*text);
}

bool TMainForm::NetSpeedWanted() const { return network_.NetSpeedNeeded || State.TrayInfo == 7 || State.TrayInfo == 8; }

void TMainForm::UpdateTrayTip() {
  // Whole numbers compared; the text is built only when one of them moved.
  trayTip_->Update(
      TrayTipFiguresOf(SkinValuesFrom(*probe_, network_, State.MailCount), NetSpeedWanted(), State.MailNeeded));
}

void TMainForm::DrawTrayNumber(const std::string& text) {
  // The same number in the same colour is already in the tray.
  if (trayNumberShown_ && trayNumberShown_->first == text && trayNumberShown_->second == State.NumColor) return;
  RenderTrayNumber(text, State.NumColor, trayNumber_);
  ShowTrayImage(trayNumber_);
  trayNumberShown_.emplace(text, State.NumColor);
}

void TMainForm::ClearTrayIcon() {
  trayNumberShown_.reset();
  QImage blank(kTrayIconSize, kTrayIconSize, QImage::Format_RGB32);
  blank.fill(QColor(255, 0, 255));
  ShowTrayImage(blank);
}

void TMainForm::ShowTrayImage(const QImage& picture) {
  if (OnTrayImage) OnTrayImage(picture);
}

}  // namespace kesto
