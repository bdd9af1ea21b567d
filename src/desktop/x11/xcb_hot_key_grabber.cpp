#include "desktop/x11/xcb_hot_key_grabber.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#define XK_MISCELLANY
#include <X11/keysymdef.h>

#include "desktop/x11/vk_keysym.h"
#include "desktop/x11/x11_connection.h"

namespace kesto::x11 {

namespace {

// XKB event subtypes (second byte of an XKB event) that change the map.
constexpr std::uint8_t kXkbNewKeyboardNotify = 0;
constexpr std::uint8_t kXkbMapNotify = 1;
// The modifier bits a key event's state can carry (buttons and the XKB
// group sit above them).
constexpr std::uint16_t kModifierBits = 0xFF;

std::uint8_t XkbFirstEvent(xcb_connection_t* c) {
  static const char kName[] = "XKEYBOARD";
  const auto cookie = xcb_query_extension(c, sizeof kName - 1, kName);
  xcb_query_extension_reply_t* reply = xcb_query_extension_reply(c, cookie, nullptr);
  if (!reply) return 0;
  const std::uint8_t first = reply->present ? reply->first_event : 0;
  std::free(reply);
  return first;
}

}  // namespace

XcbHotKeyGrabber::XcbHotKeyGrabber() : connection_(Connection()), root_(Root()) {
  ReadKeyboard();
  xkbFirstEvent_ = XkbFirstEvent(connection_);
  QCoreApplication::instance()->installNativeEventFilter(this);
}

XcbHotKeyGrabber::~XcbHotKeyGrabber() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
  for (auto& [id, registration] : registrations_) UngrabKeys(registration);
  xcb_flush(connection_);
  if (symbols_) xcb_key_symbols_free(symbols_);
}

// Keycodes of keysyms, and which modifier bits NumLock, Alt and Super are on.
void XcbHotKeyGrabber::ReadKeyboard() {
  if (symbols_) xcb_key_symbols_free(symbols_);
  symbols_ = xcb_key_symbols_alloc(connection_);
  numLockMask_ = 0;
  altMask_ = 0;
  superMask_ = 0;
  const auto cookie = xcb_get_modifier_mapping(connection_);
  if (xcb_get_modifier_mapping_reply_t* reply = xcb_get_modifier_mapping_reply(connection_, cookie, nullptr)) {
    const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(reply);
    const int perModifier = reply->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier) {
      for (int k = 0; k < perModifier; ++k) {
        const xcb_keycode_t keycode = keycodes[modifier * perModifier + k];
        if (keycode == 0) continue;
        for (int column = 0; column < 4; ++column) {
          const xcb_keysym_t sym = xcb_key_symbols_get_keysym(symbols_, keycode, column);
          const auto mask = static_cast<std::uint16_t>(1u << modifier);
          if (sym == XK_Num_Lock) numLockMask_ = mask;
          if ((sym == XK_Alt_L || sym == XK_Alt_R) && altMask_ == 0) altMask_ = mask;
          if ((sym == XK_Super_L || sym == XK_Super_R) && superMask_ == 0) superMask_ = mask;
        }
      }
    }
    std::free(reply);
  }
  if (altMask_ == 0) altMask_ = XCB_MOD_MASK_1;      // where Alt is on every common map
  if (superMask_ == 0) superMask_ = XCB_MOD_MASK_4;  // and Super
}

std::vector<std::uint16_t> XcbHotKeyGrabber::LockVariants() const {
  std::vector<std::uint16_t> variants{0, XCB_MOD_MASK_LOCK};
  if (numLockMask_ != 0) {
    variants.push_back(numLockMask_);
    variants.push_back(static_cast<std::uint16_t>(numLockMask_ | XCB_MOD_MASK_LOCK));
  }
  return variants;
}

bool XcbHotKeyGrabber::GrabKeys(Registration& r) {
  r.keycodes.clear();
  r.modifiers = 0;
  if (r.parts.modifiers & MOD_SHIFT) r.modifiers |= XCB_MOD_MASK_SHIFT;
  if (r.parts.modifiers & MOD_CONTROL) r.modifiers |= XCB_MOD_MASK_CONTROL;
  if (r.parts.modifiers & MOD_ALT) r.modifiers |= altMask_;
  if (r.parts.modifiers & MOD_WIN) r.modifiers |= superMask_;

  const std::uint32_t keysym = KeysymFromVirtualKey(r.parts.key);
  if (keysym == 0 || !symbols_) return false;
  std::vector<xcb_keycode_t> keycodes;
  if (xcb_keycode_t* found = xcb_key_symbols_get_keycode(symbols_, keysym)) {
    for (xcb_keycode_t* k = found; *k != XCB_NO_SYMBOL; ++k)
      if (std::find(keycodes.begin(), keycodes.end(), *k) == keycodes.end()) keycodes.push_back(*k);
    std::free(found);
  }
  if (keycodes.empty()) return false;

  std::vector<xcb_void_cookie_t> cookies;
  for (xcb_keycode_t keycode : keycodes)
    for (std::uint16_t variant : LockVariants())
      cookies.push_back(xcb_grab_key_checked(connection_, 1, root_, static_cast<std::uint16_t>(r.modifiers | variant),
                                             keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
  bool refused = false;
  for (const xcb_void_cookie_t& cookie : cookies) {
    if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
      // BadAccess (10): another client owns the combination. Any other
      // error means the same to the caller: the hot key is not ours.
      refused = true;
      std::free(error);
    }
  }
  r.keycodes = keycodes;
  if (refused) {
    UngrabKeys(r);  // ungrabbing what was not ours touches nobody else's grab
    xcb_flush(connection_);
    return false;
  }
  return true;
}

void XcbHotKeyGrabber::UngrabKeys(Registration& r) {
  for (xcb_keycode_t keycode : r.keycodes)
    for (std::uint16_t variant : LockVariants())
      xcb_ungrab_key(connection_, keycode, root_, static_cast<std::uint16_t>(r.modifiers | variant));
  r.keycodes.clear();
}

bool XcbHotKeyGrabber::Grab(int id, HotKeyParts parts) {
  Release(id);
  Registration registration;
  registration.parts = parts;
  if (!GrabKeys(registration)) return false;
  registrations_[id] = registration;
  return true;
}

bool XcbHotKeyGrabber::Release(int id) {
  const auto found = registrations_.find(id);
  if (found == registrations_.end()) return false;
  UngrabKeys(found->second);
  xcb_flush(connection_);
  registrations_.erase(found);
  return true;
}

void XcbHotKeyGrabber::Regrab() {
  regrabScheduled_ = false;
  for (auto& [id, registration] : registrations_) UngrabKeys(registration);
  ReadKeyboard();
  // A combination that cannot be had any more stays registered (grabbing
  // nothing) and comes back with a later map that has its key again.
  for (auto& [id, registration] : registrations_) GrabKeys(registration);
  xcb_flush(connection_);
}

void XcbHotKeyGrabber::ScheduleRegrab() {
  if (regrabScheduled_) return;
  regrabScheduled_ = true;
  QTimer::singleShot(0, this, [this] { Regrab(); });
}

bool XcbHotKeyGrabber::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t" || !message) return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  const std::uint8_t type = event->response_type & 0x7F;
  if (type == XCB_KEY_PRESS) {
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    if (key->event != root_) return false;
    const auto state = static_cast<std::uint16_t>(key->state & kModifierBits & ~(XCB_MOD_MASK_LOCK | numLockMask_));
    for (const auto& [id, registration] : registrations_) {
      const auto& codes = registration.keycodes;
      if (registration.modifiers != state || std::find(codes.begin(), codes.end(), key->detail) == codes.end())
        continue;
      // Reported from the event loop, not from inside Qt's event handling:
      // a handler may open a modal dialog, and Qt first takes the press's
      // time as the user's latest action, which lets the window come forward.
      const int pressed = id;
      QTimer::singleShot(0, this, [this, pressed] {
        if (OnPressed) OnPressed(pressed);
      });
      break;
    }
    // Not swallowed: the press goes to no window of ours, and Qt records
    // its timestamp on the way.
    return false;
  }
  if (type == XCB_MAPPING_NOTIFY) {
    const auto* mapping = reinterpret_cast<const xcb_mapping_notify_event_t*>(event);
    if (mapping->request != XCB_MAPPING_POINTER) ScheduleRegrab();
  } else if (xkbFirstEvent_ != 0 && type == xkbFirstEvent_) {
    const std::uint8_t xkbType = event->pad0;
    if (xkbType == kXkbNewKeyboardNotify || xkbType == kXkbMapNotify) ScheduleRegrab();
  }
  return false;
}

}  // namespace kesto::x11
