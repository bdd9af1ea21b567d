#pragma once
// THookHotKey: system-wide keyboard shortcuts under small integer ids. A
// press is reported through OnHotKey with its id, after the owner window
// was brought forward (when Activate is on). A handler that throws does not
// stop the event loop: the error goes to OnException (or stderr).
#include <QWidget>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "desktop/hot_key_grabber.h"

namespace kesto {

class THookHotKey {
 public:
  using HotKeyEvent = std::function<void(THookHotKey* sender, int index)>;

  explicit THookHotKey(QWidget* owner, std::unique_ptr<HotKeyGrabber> grabber = MakeHotKeyGrabber());
  virtual ~THookHotKey();
  THookHotKey(const THookHotKey&) = delete;
  THookHotKey& operator=(const THookHotKey&) = delete;

  bool Activate = true;
  HotKeyEvent OnHotKey;
  // Shows an error raised by a hot-key handler (the application's default
  // error handler); unassigned, the message goes to stderr.
  std::function<void(const std::exception& error)> OnException;

  // True when the platform accepted the combination (16-bit form: key code
  // in the low byte, 0x1000 Super, 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt).
  bool AddHotKey(int id, std::uint16_t combination);
  // True when the platform removed the id.
  bool RemoveHotKey(int id);
  HotKeyMechanism Mechanism() const { return grabber_->Mechanism(); }
  // What a press of `id` does; overridable.
  virtual void DoHotKey(int id);

 private:
  void Pressed(int id);

  QWidget* owner_;
  std::unique_ptr<HotKeyGrabber> grabber_;
};

}  // namespace kesto
