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

  const bool shown = isVisible();
  // The skin's sensors are read while it is seen, the tray's while it shows one.
  const std::uint8_t sensorUsers = (shown ? kSkinSensor : 0) | (State.TrayInfo == kTraySensorChoice ? kTraySensor : 0);
  if (sensorUsers != 0) RunCycleStep("ReadSensors", [&] { sensors_->Read(sensorUsers, probe_->Tick()); });
  const TSkinValues values = SkinValuesFrom(*probe_, network_, State.MailCount, sensors_->Values());

  {
    // What the steps change is shown in one go when they are done, without a
    // second turn of the event loop.
    const TPictureCanvas::Hold hold(shown ? formRgn_ : nullptr);
    if (shown) {
      try {
        UpdateMeters(values);
      } catch (...) {
        // A meter that cannot be drawn is left as it was.
      }
      RunCycleStep("UpdateBarsAndGraphs", [&] { UpdateBarsAndGraphs(values); });
    }

    if (State.TrayInfo != 0)
      RunCycleStep("TrayNumber", [&] {
        MakeTrayText(values);
        DrawTrayNumber(State.TrayText);
      });
  }

  UpdateTrayTip(values);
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

void TMainForm::UpdateMeters(const TSkinValues& values) {
  kesto::UpdateMeters(Widgets.Meters, GlyphList.get(), values);
}

void TMainForm::UpdateBarsAndGraphs(const TSkinValues& values) {
  kesto::UpdateBarsAndGraphs(Widgets.Bars, Widgets.Graphs, values);
}

void TMainForm::MakeTrayText(const TSkinValues& values) {
  if (State.TrayInfo == kTraySensorChoice) {
    if (traySensor_ && traySensorSlot_ && *traySensorSlot_ < values.Sensors.size())
      State.TrayText = SensorTrayText(traySensor_->kind, values.Sensors[*traySensorSlot_].value);
    return;
  }
  if (auto text = kesto::MakeTrayText(State.TrayInfo, values)) State.TrayText = std::move(*text);
}

bool TMainForm::NetSpeedWanted() const {
  return network_.NetSpeedNeeded || State.TrayInfo == 7 || State.TrayInfo == 8 || network_.InterfaceSpeedWanted();
}

void TMainForm::UpdateTrayTip(const TSkinValues& values) {
  // Whole numbers compared; the text is built only when one of them moved.
  trayTip_->Update(TrayTipFiguresOf(values, NetSpeedWanted(), State.MailNeeded));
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
