#pragma once
// Global hot keys on X11: passive grabs of the key on the root window.
//
// A grab matches the exact modifier state, so each combination is grabbed
// four times: alone, with CapsLock, with NumLock and with both; a press
// compares the state without those two. A keysym may sit on several
// keycodes; all are grabbed. When the keyboard map changes the keycodes and
// modifier bits may move, so every combination is grabbed again.
#include <QAbstractNativeEventFilter>
#include <QObject>

#include <map>
#include <vector>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include "desktop/hot_key_grabber.h"

namespace kesto::x11 {

class XcbHotKeyGrabber final : public QObject, public QAbstractNativeEventFilter, public HotKeyGrabber {
 public:
  // Requires x11::Available().
  XcbHotKeyGrabber();
  ~XcbHotKeyGrabber() override;

  bool Grab(int id, HotKeyParts parts) override;
  bool Release(int id) override;
  HotKeyMechanism Mechanism() const override { return HotKeyMechanism::X11Grabs; }
  // Grabs everything again after a keyboard map change.
  void Regrab();

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  struct Registration {
    HotKeyParts parts;
    std::vector<xcb_keycode_t> keycodes;  // what is grabbed now (empty: nothing)
    std::uint16_t modifiers = 0;          // X modifier mask
  };

  void ReadKeyboard();
  bool GrabKeys(Registration& registration);
  void UngrabKeys(Registration& registration);
  std::vector<std::uint16_t> LockVariants() const;
  void ScheduleRegrab();

  xcb_connection_t* connection_;
  xcb_window_t root_;
  xcb_key_symbols_t* symbols_ = nullptr;
  std::uint16_t numLockMask_ = 0;
  std::uint16_t altMask_ = XCB_MOD_MASK_1;
  std::uint16_t superMask_ = XCB_MOD_MASK_4;
  std::uint8_t xkbFirstEvent_ = 0;  // 0 when the server has no XKEYBOARD
  bool regrabScheduled_ = false;
  std::map<int, Registration> registrations_;
};

}  // namespace kesto::x11
