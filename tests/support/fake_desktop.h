#pragma once
// Desktop services that record what was asked of them, in one log shared
// with the other fakes of a test, so that a test reads back what the
// program did on the desktop and in which order.
#include <QImage>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "desktop/hot_key_grabber.h"
#include "desktop/tray_backend.h"
#include "desktop/window_stacking.h"
#include "system/process_starter.h"

namespace kesto::test {

using EventLog = std::vector<std::string>;

class FakeWindowStacking final : public WindowStacking {
 public:
  explicit FakeWindowStacking(std::shared_ptr<EventLog> log) : log_(std::move(log)) {}
  void SetAlwaysOnTop(QWidget&, bool on) override { log_->push_back(on ? "top on" : "top off"); }
  void MarkSkipTaskbar(QWidget&, bool) override {}
  void RequestSkipTaskbar(QWidget&, bool) override {}
  void Flush() override { log_->push_back("flush"); }
  void Raise(QWidget&) override { log_->push_back("raise"); }

 private:
  std::shared_ptr<EventLog> log_;
};

class FakeHotKeyGrabber final : public HotKeyGrabber {
 public:
  // `heldElsewhere`: the combinations another program holds, refused.
  explicit FakeHotKeyGrabber(std::shared_ptr<EventLog> log, HotKeyMechanism mechanism = HotKeyMechanism::X11Grabs,
                             std::vector<HotKeyParts> heldElsewhere = {})
      : log_(std::move(log)), mechanism_(mechanism), heldElsewhere_(std::move(heldElsewhere)) {}
  HotKeyMechanism Mechanism() const override { return mechanism_; }
  bool Grab(int id, HotKeyParts parts) override {
    log_->push_back("grab " + std::to_string(id));
    return parts.key != 0 && std::find(heldElsewhere_.begin(), heldElsewhere_.end(), parts) == heldElsewhere_.end();
  }
  bool Release(int id) override {
    log_->push_back("release " + std::to_string(id));
    return true;
  }

 private:
  std::shared_ptr<EventLog> log_;
  HotKeyMechanism mechanism_;
  std::vector<HotKeyParts> heldElsewhere_;
};

// What the tray shows; the backend logs each new picture and icon.
struct FakeTrayState {
  QImage picture;     // the last picture shown (a copy)
  bool icon = false;  // the last thing shown was a designed icon
  bool shown = false;
  std::string tip;
  int tips = 0;            // how many tips were handed over
  TrayBackend::Sink sink;  // the tray icon's notifications, for a test to click
  QMenu* menu = nullptr;   // the menu handed to the tray
};

class FakeTrayBackend final : public TrayBackend {
 public:
  FakeTrayBackend(std::shared_ptr<EventLog> log, std::shared_ptr<FakeTrayState> state)
      : log_(std::move(log)), state_(std::move(state)) {}
  void Show() override { state_->shown = true; }
  void Hide() override { state_->shown = false; }
  void ShowPicture(const QImage& picture) override {
    log_->push_back("tray picture");
    state_->picture = picture.copy();
    state_->icon = false;
  }
  void ShowIcon(const QIcon& icon) override {
    // The same icon handed over again (with a new tip) is no news.
    if (state_->icon == !icon.isNull() && state_->picture.isNull()) return;
    log_->push_back(icon.isNull() ? "tray blank" : "tray icon");
    state_->picture = QImage();
    state_->icon = !icon.isNull();
  }
  void SetToolTip(const QString& tip) override {
    state_->tip = tip.toStdString();
    ++state_->tips;
  }
  void ShowMessage(const QString& title, const QString& text) override {
    log_->push_back("tray message " + title.toStdString() + ": " + text.toStdString());
  }
  void SetDoubleClickTime(int) override {}
  void SetMenu(QMenu* menu) override { state_->menu = menu; }

  // A factory for the tray icon that records into `log` and `state`.
  static TrayBackendFactory Maker(std::shared_ptr<EventLog> log, std::shared_ptr<FakeTrayState> state) {
    return [log, state](TrayBackend::Sink sink) {
      state->sink = std::move(sink);
      return std::make_unique<FakeTrayBackend>(log, state);
    };
  }

 private:
  std::shared_ptr<EventLog> log_;
  std::shared_ptr<FakeTrayState> state_;
};

class FakeProcessStarter final : public ProcessStarter {
 public:
  explicit FakeProcessStarter(std::shared_ptr<EventLog> log) : log_(std::move(log)) {}
  bool Start(const std::string& commandLine) override {
    log_->push_back("start " + commandLine);
    return true;
  }

 private:
  std::shared_ptr<EventLog> log_;
};

}  // namespace kesto::test
